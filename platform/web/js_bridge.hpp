#pragma once
// The calls from C++ into the page's runtime (platform/web/runtime.js, the
// object `TandorWeb`). Colours are 0..1 straight; rectangles are in the
// canvas element's device pixels, origin top left.
#include <cstdint>

namespace Platform::Web::Js {

// ---- drawing ----
// Sizes the canvas to its box on the page at the screen's pixel density;
// true (and the new size in w, h) when it changed.
bool SyncCanvasSize(int* w, int* h);
void BeginFrame(float canvasX, float canvasY, float canvasW, float canvasH);
void EndFrame();
// Hands a sprite's pixels (RGBA bytes) over; the page keeps them as an image.
void UploadSprite(int id, const uint8_t* rgba, int w, int h);
// mode: 0 blend, 1 add. slices: the nine-slice borders in the sprite's
// pixels (sl, st, sr, sb) and on the canvas (dl, dt, dr, db); all 0 when
// the sprite is simply stretched.
void DrawSprite(int id, float x, float y, float w, float h, float r, float g, float b, float a,
                int mode, const float* slices);
// Part of a sprite (a horizontal or vertical fill): source rectangle in the
// sprite's pixels.
void DrawSpritePart(int id, float sx, float sy, float sw, float sh, float x, float y, float w,
                    float h, float r, float g, float b, float a, int mode);
// A radial fill: the part of the rectangle swept clockwise from the bottom
// through `amount` of a turn, with the sprite (id >= 0) or plain colour.
void DrawRadial(int id, float x, float y, float w, float h, float amount, float r, float g, float b,
                float a, int mode);
void FillRect(float x, float y, float w, float h, float r, float g, float b, float a, int mode);
// A text block inside the rectangle. style: bit 0 bold, bit 1 italic.
// alignX 0..2 left, centre, right; row 0..2 top, middle, bottom; fitMin > 0
// shrinks the text down to that pixel size until it fits. The caret, when
// asked for, goes after the last character.
void DrawText(const char* utf8, float x, float y, float w, float h, int px, int style, int alignX,
              int row, int fitMin, float r, float g, float b, float a, bool caret);
// The diagnostic overlay's label: a dark shadow under it.
void DrawLabel(const char* utf8, float x, float y, float w, int px, float r, float g, float b,
               float a);

// ---- the artwork's letters ----
// Coverage of one line of text (alpha bytes, w * h), malloc'd; null when
// nothing is drawn. family 0 sans, 1 condensed, 2 serif.
uint8_t* GlyphMask(const char* utf8, int px, int style, int family, int* w, int* h);

// ---- text entry ----
// Puts the page's hidden text box over the field (device pixels) and gives
// it the keyboard; or takes the keyboard away.
void FocusTextBox(float x, float y, float w, float h);
void BlurTextBox();

// ---- sound ----
void UploadClip(const char* name, const int16_t* stereo, int frames, int rate);
bool HasClip(const char* name);
int AudioRate();
void PlayClip(double sourceId, const char* name, bool loop, float volume);
void StopSource(double sourceId);
bool SourcePlaying(double sourceId);

// ---- the store ----
// Null when the key is absent; else a malloc'd copy of the stored text.
char* StoreGet(const char* key);
// False when the browser refused the write (full, or storage switched off).
bool StoreSet(const char* key, const char* value);
void StoreRemove(const char* key);
// Every key with that prefix removed.
void StoreRemovePrefix(const char* prefix);

// ---- the page ----
char* BrowserLanguage();
char* UserAgent();
bool Online();
void OpenUrl(const char* url);
void RandomBytes(uint8_t* out, int n);
double NowMs();
void NoteFirstFrame();

}  // namespace Platform::Web::Js

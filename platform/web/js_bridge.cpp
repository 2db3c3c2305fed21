/*
 * Carries calls from C++ to the page's JavaScript and brings the results back. The EM_JS functions
 * do the crossing: they turn C pointers into strings or views of the WebAssembly heap and mostly
 * pass them to the TandorWeb object, which must exist before the first such call. The functions in
 * the Js namespace wrap them one to one, turning int flags into bool and back. Text and glyph
 * masks returned to C++ are allocated with malloc on the heap, and the caller owns them.
 */
#include "platform/web/js_bridge.hpp"

#include <emscripten.h>

// Each call hands its arguments to the page's runtime object. The bodies are
// JavaScript: clang-format leaves them alone.
// clang-format off

EM_JS(int, tw_sync_canvas, (int* w, int* h), {
    const s = TandorWeb.syncCanvasSize();
    HEAP32[w >> 2] = s.w;
    HEAP32[h >> 2] = s.h;
    return s.changed ? 1 : 0;
});
EM_JS(void, tw_begin, (float x, float y, float w, float h), { TandorWeb.beginFrame(x, y, w, h); });
EM_JS(void, tw_end, (), { TandorWeb.endFrame(); });
// The pixels go over as a view of the heap, four bytes each, not as a copy: a 10 by 10 sprite is
// 400 bytes starting at rgba. The view shows the sprite only as long as the caller's buffer
// stands.
EM_JS(void, tw_upload_sprite, (int id, const uint8_t* rgba, int w, int h),
      { TandorWeb.uploadSprite(id, HEAPU8.subarray(rgba, rgba + w * h * 4), w, h); });
// A null s reaches the page as null; otherwise it must point to eight floats. Array.from copies
// them, so the page may keep the list after the call. The shift by 2 turns a byte address into an
// index of 4-byte floats.
EM_JS(void, tw_sprite,
      (int id, float x, float y, float w, float h, float r, float g, float b, float a, int mode,
       const float* s),
      {
          const sl = s ? Array.from(HEAPF32.subarray(s >> 2, (s >> 2) + 8)) : null;
          TandorWeb.drawSprite(id, x, y, w, h, r, g, b, a, mode, sl);
      });
EM_JS(void, tw_sprite_part,
      (int id, float sx, float sy, float sw, float sh, float x, float y, float w, float h, float r,
       float g, float b, float a, int mode),
      { TandorWeb.drawSpritePart(id, sx, sy, sw, sh, x, y, w, h, r, g, b, a, mode); });
EM_JS(void, tw_radial,
      (int id, float x, float y, float w, float h, float amount, float r, float g, float b, float a,
       int mode),
      { TandorWeb.drawRadial(id, x, y, w, h, amount, r, g, b, a, mode); });
EM_JS(void, tw_fill,
      (float x, float y, float w, float h, float r, float g, float b, float a, int mode),
      { TandorWeb.fillRect(x, y, w, h, r, g, b, a, mode); });
EM_JS(void, tw_text,
      (const char* s, float x, float y, float w, float h, int px, int style, int ax, int row,
       int fitMin, float r, float g, float b, float a, int caret),
      {
          TandorWeb.drawText(UTF8ToString(s), x, y, w, h, px, style, ax, row, fitMin, r, g, b, a,
                             caret != 0);
      });
EM_JS(void, tw_label,
      (const char* s, float x, float y, float w, int px, float r, float g, float b, float a),
      { TandorWeb.drawLabel(UTF8ToString(s), x, y, w, px, r, g, b, a); });
// When the page has no mask this returns null and leaves w and h unwritten, so a caller must test
// the pointer before reading them. Otherwise the buffer holds one byte per pixel, m.w * m.h in
// all, and the caller frees it.
EM_JS(uint8_t*, tw_glyph_mask, (const char* s, int px, int style, int family, int* w, int* h), {
    const m = TandorWeb.glyphMask(UTF8ToString(s), px, style, family);
    if (!m) return 0;
    const p = _malloc(m.w * m.h);
    HEAPU8.set(m.alpha, p);
    HEAP32[w >> 2] = m.w;
    HEAP32[h >> 2] = m.h;
    return p;
});
EM_JS(void, tw_focus_text, (float x, float y, float w, float h),
      { TandorWeb.focusTextBox(x, y, w, h); });
EM_JS(void, tw_blur_text, (), { TandorWeb.blurTextBox(); });
// Samples are interleaved stereo, two 16-bit values to a frame, so 100 frames span 200 elements.
// The address is shifted by 1 because HEAP16 is indexed in 2-byte units.
EM_JS(void, tw_upload_clip, (const char* name, const int16_t* pcm, int frames, int rate), {
    TandorWeb.uploadClip(UTF8ToString(name), HEAP16.subarray(pcm >> 1, (pcm >> 1) + frames * 2),
                         frames, rate);
});
EM_JS(int, tw_has_clip, (const char* name),
      { return TandorWeb.hasClip(UTF8ToString(name)) ? 1 : 0; });
EM_JS(int, tw_audio_rate, (), { return TandorWeb.audioRate(); });
// The id crosses as a double, JavaScript's own number type, which holds whole numbers exactly up
// to 2^53.
EM_JS(void, tw_play, (double id, const char* name, int loop, float volume),
      { TandorWeb.play(id, UTF8ToString(name), loop != 0, volume); });
EM_JS(void, tw_stop, (double id), { TandorWeb.stop(id); });
EM_JS(int, tw_playing, (double id), { return TandorWeb.playing(id) ? 1 : 0; });
// The loose comparison with null catches undefined too. lengthBytesUTF8 leaves out the terminating
// zero, hence the extra byte; a stored empty text therefore comes back as a one-byte buffer and
// stays distinct from an absent key.
EM_JS(char*, tw_store_get, (const char* key), {
    const v = TandorWeb.storeGet(UTF8ToString(key));
    if (v == null) return 0;
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
EM_JS(int, tw_store_set, (const char* key, const char* value),
      { return TandorWeb.storeSet(UTF8ToString(key), UTF8ToString(value)) ? 1 : 0; });
EM_JS(void, tw_store_remove, (const char* key), { TandorWeb.storeRemove(UTF8ToString(key)); });
EM_JS(void, tw_store_remove_prefix, (const char* prefix),
      { TandorWeb.storeRemovePrefix(UTF8ToString(prefix)); });
// The selector is 0 for the language and 1 for the user agent, as the wrappers below pass it.
// There is no null case here: the page must answer with a string.
EM_JS(char*, tw_string, (int which), {
    const v = TandorWeb.pageString(which);
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
// The browser's flag tells whether there is a network connection, not whether a given server can
// be reached.
EM_JS(int, tw_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(void, tw_open_url, (const char* url), { TandorWeb.openUrl(UTF8ToString(url)); });
// Fills the caller's buffer in place through the view. The browser throws when asked for more than
// 65536 bytes at once, so larger requests must be split.
EM_JS(void, tw_random, (uint8_t * out, int n),
      { crypto.getRandomValues(HEAPU8.subarray(out, out + n)); });
EM_JS(double, tw_now, (), { return performance.now(); });
EM_JS(void, tw_first_frame, (), { TandorWeb.noteFirstFrame(); });
// clang-format on

namespace Platform::Web::Js {

// Both sizes are written whether or not they changed, so neither pointer may be null and a first
// caller can ignore the result.
bool SyncCanvasSize(int* w, int* h) {
    return tw_sync_canvas(w, h) != 0;
}
void BeginFrame(float x, float y, float w, float h) {
    tw_begin(x, y, w, h);
}
void EndFrame() {
    tw_end();
}
void UploadSprite(int id, const uint8_t* rgba, int w, int h) {
    tw_upload_sprite(id, rgba, w, h);
}
void DrawSprite(int id, float x, float y, float w, float h, float r, float g, float b, float a,
                int mode, const float* slices) {
    tw_sprite(id, x, y, w, h, r, g, b, a, mode, slices);
}
void DrawSpritePart(int id, float sx, float sy, float sw, float sh, float x, float y, float w,
                    float h, float r, float g, float b, float a, int mode) {
    tw_sprite_part(id, sx, sy, sw, sh, x, y, w, h, r, g, b, a, mode);
}
void DrawRadial(int id, float x, float y, float w, float h, float amount, float r, float g, float b,
                float a, int mode) {
    tw_radial(id, x, y, w, h, amount, r, g, b, a, mode);
}
void FillRect(float x, float y, float w, float h, float r, float g, float b, float a, int mode) {
    tw_fill(x, y, w, h, r, g, b, a, mode);
}
void DrawText(const char* utf8, float x, float y, float w, float h, int px, int style, int alignX,
              int row, int fitMin, float r, float g, float b, float a, bool caret) {
    tw_text(utf8, x, y, w, h, px, style, alignX, row, fitMin, r, g, b, a, caret ? 1 : 0);
}
void DrawLabel(const char* utf8, float x, float y, float w, int px, float r, float g, float b,
               float a) {
    tw_label(utf8, x, y, w, px, r, g, b, a);
}
uint8_t* GlyphMask(const char* utf8, int px, int style, int family, int* w, int* h) {
    return tw_glyph_mask(utf8, px, style, family, w, h);
}
void FocusTextBox(float x, float y, float w, float h) {
    tw_focus_text(x, y, w, h);
}
void BlurTextBox() {
    tw_blur_text();
}
void UploadClip(const char* name, const int16_t* stereo, int frames, int rate) {
    tw_upload_clip(name, stereo, frames, rate);
}
bool HasClip(const char* name) {
    return tw_has_clip(name) != 0;
}
int AudioRate() {
    return tw_audio_rate();
}
void PlayClip(double id, const char* name, bool loop, float volume) {
    tw_play(id, name, loop ? 1 : 0, volume);
}
void StopSource(double id) {
    tw_stop(id);
}
bool SourcePlaying(double id) {
    return tw_playing(id) != 0;
}
// The caller frees the returned text; null means there is nothing to free.
char* StoreGet(const char* key) {
    return tw_store_get(key);
}
bool StoreSet(const char* key, const char* value) {
    return tw_store_set(key, value) != 0;
}
void StoreRemove(const char* key) {
    tw_store_remove(key);
}
void StoreRemovePrefix(const char* prefix) {
    tw_store_remove_prefix(prefix);
}
// Allocates a new copy on every call, as UserAgent does, and the caller frees it.
char* BrowserLanguage() {
    return tw_string(0);
}
char* UserAgent() {
    return tw_string(1);
}
bool Online() {
    return tw_online() != 0;
}
void OpenUrl(const char* url) {
    tw_open_url(url);
}
void RandomBytes(uint8_t* out, int n) {
    tw_random(out, n);
}
// Milliseconds with a fraction, on the same time base as the timestamps of animation frames; it
// does not jump when the system clock is set.
double NowMs() {
    return tw_now();
}
void NoteFirstFrame() {
    tw_first_frame();
}

}  // namespace Platform::Web::Js

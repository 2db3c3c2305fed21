#pragma once
// A text label of the page layout that shows its key (or its per-language
// texts) in the language in use, and follows a change of language on the
// next frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene.hpp"
#include "shell/key_val.hpp"

class LocTxt : public Platform::Behaviour {
  public:
    // Texts for the labels: all three tables, loaded on first use and kept.
    class Loc {
      public:
        static void Init();
        // The text of a key in the language in use, "\n" pairs as line
        // breaks; the key itself when the table lacks it.
        static std::string Get(const std::string& key);
        static bool& init();
    };
    // One table per language index.
    static std::vector<KeyVal>& g_keys();

    // The key to show; empty means none (then ShowTxt is used).
    std::string Key;
    // Texts by language index, for a label without a key; an empty entry
    // falls back to entry 0.
    std::vector<std::string> ShowTxt;
    // Font sizes by language index for ShowTxt; 0 or no entry keeps the size.
    std::vector<int32_t> FontSize;
    std::string lastlang;
    std::string lastkey;

    LocTxt() = default;
    explicit LocTxt(std::string key) : Key(std::move(key)) {}

    void Update(float dt) override;
    void SetObjectText(const std::string& txt, int fontsize);
};

#pragma once
// One language table: text keys and their values, read from a key=value text.
#include <string>
#include <string_view>
#include <unordered_map>

class KeyVal {
  public:
    std::unordered_map<std::string, std::string> dict;

    KeyVal() = default;
    // Loads the text asset of that resource name at once.
    explicit KeyVal(const std::string& resname);

    // False when there is no such text asset, else the result of LoadBytes.
    bool LoadResource(const std::string& fname);
    // The bytes as text (UTF-8 unless a byte-order mark names another
    // encoding), then LoadFile.
    bool LoadBytes(std::string_view bytes);
    // Reads the lines of a UTF-8 text and adds their pairs. A key that is
    // already in the table stops the reading at that line: the pairs before it
    // stay, the log says why, and the result is false.
    bool LoadFile(std::string_view text);

    bool IsEmpty() const { return dict.empty(); }
    bool ExistKey(const std::string& key) const { return dict.count(key) != 0; }
    // The value as stored, or the key itself when it is not in the table.
    std::string Get(const std::string& key) const;
};

/*
 * Cuts records out of a text held whole in memory, with offset_ marking the next unread byte.
 * ReadCSV pulls a line through ReadLine, scans it for commas and quotes, and pulls further lines
 * while a quoted field is open. The fields land in one list held by the current Shell::Game, so a
 * caller must copy what it needs before the next ReadCSV on any reader.
 */
#include "shell/csv_reader.hpp"

#include "platform/context.hpp"
#include "platform/resources.hpp"
#include "shell/game.hpp"
#include "shell/text_chars.hpp"

namespace {
struct CsvState {
    std::vector<std::string> fields;
};

std::string Unquote(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        out.push_back(field[i]);
        // The first quote of a pair is copied and the second skipped, so a""b becomes a"b.
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
    }
    return out;
}
}  // namespace

CSVReader::CSVReader(std::string bytes) : bytes_(std::move(bytes)), hasBuffer_(true) {
    // A UTF-8 byte-order mark is not part of the first field.
    if (bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0) offset_ = 3;
}

CSVReader CSVReader::FromResource(const std::string& resname) {
    std::optional<std::string> bytes = Platform::Context::Current().resources().LoadText(resname);
    // Without bytes hasBuffer_ stays false, and ReadLine returns none.
    if (!bytes) return CSVReader();
    return CSVReader(std::move(*bytes));
}

std::optional<std::string> CSVReader::ReadLine(bool skipEmptyLines) {
    if (!hasBuffer_) return std::nullopt;
    if (skipEmptyLines) {
        // The cast keeps UTF-8 bytes of 0x80 and up from reading as negative and being skipped; a
        // space is 32 and stays.
        while (offset_ < bytes_.size() && static_cast<unsigned char>(bytes_[offset_]) < 32)
            ++offset_;
    }
    if (offset_ >= bytes_.size()) {
        offset_ = bytes_.size();
        return std::nullopt;
    }
    size_t end = bytes_.find_first_of("\r\n", offset_);
    if (end == std::string::npos) end = bytes_.size();
    std::string line = TextChars::EncodeUtf8(
        TextChars::DecodeUtf8(std::string_view(bytes_).substr(offset_, end - offset_)));
    offset_ = end + 1;
    // CR LF is one line ending; leaving the LF behind would add an empty line
    // inside a quoted field that spans lines.
    if (end < bytes_.size() && bytes_[end] == '\r' && offset_ < bytes_.size() &&
        bytes_[offset_] == '\n') {
        ++offset_;
    }
    // A last line without an ending leaves offset_ one past the size.
    if (offset_ > bytes_.size()) offset_ = bytes_.size();
    return line;
}

std::vector<std::string>* CSVReader::ReadCSV() {
    std::vector<std::string>& fields = Shell::Game::Current().State<CsvState>().fields;
    fields.clear();
    std::optional<std::string> first = ReadLine(true);
    if (!first) return nullptr;
    std::string line = TextChars::ExpandLineBreaks(*first);

    size_t start = 0;
    bool inQuotes = false;
    size_t i = 0;
    for (;;) {
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (!inQuotes) {
                if (c == ',') {
                    fields.push_back(line.substr(start, i - start));
                    start = i + 1;
                } else if (c == '"') {
                    inQuotes = true;
                    start = i + 1;
                }
                continue;
            }
            if (c != '"') continue;
            if (i + 1 == line.size()) {
                // A closing quote at the end of the line completes the record.
                fields.push_back(Unquote(std::string_view(line).substr(start, i - start)));
                return &fields;
            }
            if (line[i + 1] == '"') {
                ++i;  // a doubled quote stays in the field
                continue;
            }
            fields.push_back(line.substr(start, i - start));
            inQuotes = false;
            start = i + 1;
            if (line[i + 1] == ',') {
                // The comma belongs to the field just closed; left in place it would add an empty
                // field after it.
                ++i;
                start = i + 1;
            }
        }
        if (!inQuotes) {
            // A line ending in a comma adds no empty last field: "a," gives one field, "a,,b"
            // three.
            if (start < line.size()) fields.push_back(line.substr(start));
            return &fields;
        }
        // The quoted field goes on on the next line.
        std::optional<std::string> next = ReadLine(false);
        if (!next) return nullptr;
        // start still marks the open field and i the old end, so the scan resumes at the added
        // line break and keeps the earlier text.
        line += '\n';
        line += TextChars::ExpandLineBreaks(*next);
    }
}

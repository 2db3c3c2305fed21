#pragma once
// Reads comma-separated records from a text asset, quoted fields and fields
// spanning several lines included.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CSVReader {
  public:
    // From the asset's bytes.
    explicit CSVReader(std::string bytes);
    // From a text asset by resource name; a missing asset leaves nothing to read.
    static CSVReader FromResource(const std::string& resname);

    bool canRead() const { return hasBuffer_ && offset_ < bytes_.size(); }

    // One line, without its ending (LF, CR or CR LF); none at the end of the
    // data. With skipEmptyLines, control bytes before the line are skipped.
    std::optional<std::string> ReadLine(bool skipEmptyLines);
    // The fields of one record in the list shared by all readers (cleared by
    // every call), or nullptr when the data ends before a record is complete.
    std::vector<std::string>* ReadCSV();

  private:
    CSVReader() = default;
    std::string bytes_;
    size_t offset_ = 0;
    bool hasBuffer_ = false;
};

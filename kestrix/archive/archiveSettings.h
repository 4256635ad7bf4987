#pragma once

// Where the archive is: the [archive] section of the configuration file.
//   enabled=0                                   no archive at all
//   url=postgresql://user[:password]@host:port/database   a shared server
// Without a url the archive is the SQLite file archive.sqlite beside the configuration file,
// that is in the data folder.

#include <string>

namespace kestrix::archive {

inline constexpr const char* kArchiveFileName = "archive.sqlite";

struct ArchiveSettings {
    bool enabled = true;
    std::string url;        // empty: the SQLite file
    std::string sqlitePath; // used when url is empty
};

ArchiveSettings ReadArchiveSettings(const std::string& configPath);

// What the about box and the messages show: the file, or the url without its password.
std::string ArchivePlace(const ArchiveSettings& settings);

} // namespace kestrix::archive

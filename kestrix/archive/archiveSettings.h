#pragma once

// Where the archive is: the [archive] section of the configuration file.
//   enabled=no                                  no archive at all (1/0, true/false, yes/no, on/off)
//   path=FILE                                   the SQLite file, when not the default one
//   url=postgresql://user[:password]@host:port/database[?sslmode=require&...]   a shared server
//   lock_timeout=30                             seconds (0 to 86400) a writer waits for another
// Without a url or path the archive is the SQLite file archive.sqlite in the data folder, or
// beside the configuration file when another one was named (archiveMove.h).

#include <string>

namespace kestrix::archive {

inline constexpr const char* kArchiveFileName = "archive.sqlite";
inline constexpr int kDefaultLockTimeoutSeconds = 30;
inline constexpr int kMaxLockTimeoutSeconds = 86400;

struct ArchiveSettings {
    bool enabled = true;
    std::string url;         // empty: the SQLite file
    std::string sqlitePath;  // used when url is empty
    bool defaultFile = true; // no path named
    int lockTimeoutSeconds = kDefaultLockTimeoutSeconds;
    // A setting that cannot be read, naming its key; the archive is refused with it.
    std::string problem;
};

ArchiveSettings ReadArchiveSettings(const std::string& configPath);

// What the about box and the messages show: the file, or the url without its password.
std::string ArchivePlace(const ArchiveSettings& settings);

// The url with any password replaced by "***", even when it does not parse.
std::string UrlWithoutPassword(const std::string& url);

} // namespace kestrix::archive

// kestrix-cli's archive commands against a damaged, poisoned, held, cut or hostile archive.

#include "ArchiveCliFixture.h"
#include "kestrix/archive/Archive.h"
#include "kestrix/archive/autoArchive.h"
#include "kestrix/data/recordSetFile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fstream>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrix::archive {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class ArchiveCommand : public ArchiveCliFixture {
protected:
    QString File(const std::string& name) const { return QString::fromStdString(Path(name)); }

    nlohmann::json ReadJson(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return nlohmann::json::parse(in, nullptr, false);
    }

    void WriteJson(const std::string& name, const nlohmann::json& value) const {
        std::ofstream(Path(name), std::ios::binary) << value.dump();
    }

    void Import(const std::string& name) {
        const Outcome imported = Run({"import", File(name)});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
    }
};

struct PoisonCase {
    const char* name;
    const char* pointer;
    const char* value;
    const char* path; // named by the refusal
};

TEST_P(ArchiveCommand, NonFiniteSettingsAreRefusedAndTheArchiveStaysReadable) {
    WriteDownload("set.json", 12, 0);
    Import("set.json");
    const PoisonCase cases[] = {
        {"an infinite flow rate", "/instrument/flow_rate", "Infinity", "instrument.flow_rate"},
        {"a density that is no number", "/instrument/particle_density", "NaN",
         "instrument.particle_density"},
    };
    for (const PoisonCase& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json poisoned = ReadJson("set.json");
        poisoned[nlohmann::json::json_pointer(c.pointer)] = c.value;
        WriteJson("poisoned.json", poisoned);
        const Outcome imported = Run({"import", File("poisoned.json")});
        EXPECT_EQ(imported.exitCode, 3);
        EXPECT_THAT(imported.err, HasSubstr(c.path));
        const Outcome listed = Run({"list"});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_THAT(listed.out, HasSubstr("Model 9\t7\t12 records"));
    }
}

TEST_P(ArchiveCommand, AFifoIsRefusedBeforeItIsOpened) {
    ASSERT_EQ(::mkfifo(File("fifo.json").toLocal8Bit().constData(), 0600), 0);
    const Outcome imported = Run({"import", File("fifo.json")});
    EXPECT_EQ(imported.exitCode, 3);
    EXPECT_THAT(imported.err, HasSubstr("it is a FIFO, not a regular file"));
}

TEST_P(ArchiveCommand, AHeldWriteLockStopsNoReaderAndAWriterGivesUp) {
    WriteDownload("set.json", 12, 0);
    Import("set.json");
    WriteConfig("[archive]\nurl=" + settings_.url + "\nlock_timeout=1\n");
    settings_.lockTimeoutSeconds = 1;
    const HeldWriteLock held(OpenProbe("holder"));
    for (const char* reader : {"list", "events", "verify"}) {
        const Outcome read = Run({reader});
        EXPECT_EQ(read.exitCode, 0) << reader << ": " << read.err;
    }
    const Outcome imported = Run({"import", File("set.json")});
    EXPECT_EQ(imported.exitCode, 20);
    EXPECT_THAT(imported.err, HasSubstr("archive busy"));
    auto download = MakeDownload("Model 9", 7, 5);
    const AutoArchiveOutcome outcome = ArchiveFinishedDownload(settings_, *download, 150);
    EXPECT_FALSE(outcome.archived);
    EXPECT_THAT(outcome.message, StartsWith("archive busy: not archived (another program held"));
}

TEST_P(ArchiveCommand, VerifyRaisesNoAlarmWhileAnotherProcessImports) {
    constexpr int kRuns = 50;
    WriteDownload("first.json", 200, 0);
    WriteDownload("second.json", 200, 200);
    Archive archive(settings_);
    int alarms = 0;
    for (int run = 0; run < kRuns; ++run) {
        QProcess import;
        Start(import, {"import", File(run % 2 == 0 ? "first.json" : "second.json")});
        do {
            const VerifyResult verified = archive.Verify();
            if (!verified.intact) {
                ++alarms;
                ADD_FAILURE() << "run " << run << ": " << verified.problem;
            }
        } while (!import.waitForFinished(1));
        EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
    }
    EXPECT_EQ(alarms, 0);
    EXPECT_EQ(archive.Verify().events, kRuns);
}

struct HeadCase {
    const char* name;
    QStringList arguments; // after "verify"
    int exitCode;
};

TEST_P(ArchiveCommand, AChainCutAtItsEndIsFoundByAHeadKeptOutside) {
    WriteDownload("set.json", 12, 0);
    Import("set.json");
    ASSERT_EQ(Run({"export", "--serial", "7", "--json", File("export.json")}).exitCode, 0);
    const Outcome verified = Run({"verify"});
    ASSERT_EQ(verified.exitCode, 0) << verified.err;
    std::ofstream(Path("verify.txt")) << verified.out;
    const std::optional<ChainHead> newest = FindChainHead(verified.out);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->event, 2); // the export's note
    const std::optional<ChainHead> exported =
        FindChainHead(ReadJson("export.json").value("archive_head", ""));
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->event, 1);
    {
        // The newest event cut together with the head the archive keeps of itself.
        Archive archive(settings_);
        archive.Database().Run("DELETE FROM events WHERE id = 2");
        archive.Database().Run("UPDATE chain_head SET event_id = 1, hash = (SELECT hash FROM "
                               "events WHERE id = 1)");
    }
    const QString given = QString("2:") + QString::fromStdString(newest->hash);
    const QString rebuilt = QString("1:") + QString(64, '0');
    const HeadCase cases[] = {
        {"no head kept", {}, 0},
        {"the export's head", {"--head", File("export.json")}, 0},
        {"the head verify printed", {"--head", File("verify.txt")}, 21},
        {"the head given as N:HEX", {"--head", given}, 21},
        {"a head of another chain", {"--head", rebuilt}, 21},
        {"a file without a head", {"--head", File("set.json")}, 3},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(QStringList{"verify"} + c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    }
}

TEST_P(ArchiveCommand, ControlCharactersAreListedEscapedAndExactInJson) {
    std::string error;
    ASSERT_TRUE(data::WriteRecordSetJson(*MakeDownload("Model\x1b[31m\nforged\tline", 7, 3, 0),
                                         Path("hostile.json"), error))
        << error;
    Import("hostile.json");
    for (const char* listing : {"list", "events"}) {
        SCOPED_TRACE(listing);
        const Outcome outcome = Run({listing});
        EXPECT_THAT(outcome.out, HasSubstr("Model\\x1b[31m\\nforged\\tline"));
        EXPECT_THAT(outcome.out, Not(HasSubstr("\x1b")));
        EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1) << outcome.out;
    }
    const auto list = nlohmann::json::parse(Run({"list", "--json"}).out);
    EXPECT_EQ(list[0]["model"], "Model\x1b[31m\nforged\tline");
}

class ArchiveFileCommand : public ArchiveCommand {
protected:
    void TearDown() override { QFile::setPermissions(folder_.path(), kFolder | QFile::WriteOwner); }

    // The archive's folder and files as on an auditor's read-only media, the program run as a
    // user who cannot write them either.
    void MakeMediaReadOnly() {
        for (const char* name : {"archive.sqlite", "config.ini"}) {
            ASSERT_TRUE(QFile::setPermissions(File(name), kReadOnly));
        }
        ASSERT_TRUE(QFile::setPermissions(folder_.path(), kFolder));
        ASSERT_TRUE(QFile::setPermissions(
            outputs_.path(), kFolder | QFile::WriteOther | QFile::WriteOwner | QFile::WriteGroup));
        if (geteuid() == 0) {
            // Root writes to read-only files; an auditor does not.
            wrapper_ = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        }
    }

    // Every reading command succeeds; the export goes to outputs_ and is returned.
    nlohmann::json ExpectReadersSucceed() const {
        const QString exported = outputs_.filePath("export.json");
        QFile::remove(exported);
        const QStringList readers[] = {
            {"list"}, {"events"}, {"verify"}, {"export", "--serial", "7", "--json", exported}};
        for (const QStringList& reader : readers) {
            SCOPED_TRACE(reader.front().toStdString());
            const Outcome outcome = Run(reader);
            EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        }
        std::ifstream in(exported.toStdString(), std::ios::binary);
        return nlohmann::json::parse(in, nullptr, false);
    }

    QByteArray ArchiveBytes() const {
        QFile file(File("archive.sqlite"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static constexpr QFile::Permissions kReadOnly =
        QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    static constexpr QFile::Permissions kFolder =
        kReadOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QTemporaryDir outputs_;
};

// The byte offsets of leaf pages of tables without rowid that hold many cells each: the
// records, whose rows are larger than those of their index.
std::vector<qsizetype> RecordLeafPages(const QByteArray& file) {
    constexpr int kPageSizeOffset = 16;
    constexpr char kIndexLeaf = 0x0A;
    constexpr int kFewestCells = 10;
    constexpr int kMostCells = 150;
    int pageSize = (static_cast<unsigned char>(file[kPageSizeOffset]) << 8) |
                   static_cast<unsigned char>(file[kPageSizeOffset + 1]);
    pageSize = pageSize == 1 ? 65536 : pageSize;
    std::vector<qsizetype> pages;
    for (qsizetype page = pageSize; page + pageSize <= file.size(); page += pageSize) {
        const int cells = (static_cast<unsigned char>(file[page + 3]) << 8) |
                          static_cast<unsigned char>(file[page + 4]);
        if (file[page] == kIndexLeaf && cells >= kFewestCells && cells <= kMostCells) {
            pages.push_back(page);
        }
    }
    return pages;
}

TEST_P(ArchiveFileCommand, ADamagedPageFailsTheExportWritingAndNotingNothing) {
    WriteDownload("set.json", 3000, 0);
    Import("set.json");
    QFile archive(QString::fromStdString(settings_.sqlitePath));
    ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
    QByteArray bytes = archive.readAll();
    const std::vector<qsizetype> leaves = RecordLeafPages(bytes);
    ASSERT_FALSE(leaves.empty());
    const qsizetype damaged = leaves[leaves.size() / 2];
    bytes[damaged] = static_cast<char>(bytes[damaged] ^ 0xFF);
    archive.seek(0);
    archive.write(bytes);
    archive.close();
    for (const char* output : {"--json", "--save"}) {
        SCOPED_TRACE(output);
        const std::string name = std::string("out.") + (output[2] == 'j' ? "json" : "csv");
        const Outcome outcome = Run({"export", "--serial", "7", output, File(name)});
        EXPECT_EQ(outcome.exitCode, 20);
        EXPECT_THAT(outcome.err, HasSubstr("archive"));
        EXPECT_FALSE(QFile::exists(File(name)));
    }
    const auto events = nlohmann::json::parse(Run({"events", "--json"}).out, nullptr, false);
    EXPECT_EQ(events.size(), 1U) << events.dump();
}

TEST_P(ArchiveFileCommand, AnArchiveOnReadOnlyMediaCanBeRead) {
    WriteDownload("set.json", 12, 0);
    Import("set.json");
    MakeMediaReadOnly();
    EXPECT_TRUE(ExpectReadersSucceed().is_object());
}

TEST_P(ArchiveFileCommand, AnOlderArchiveIsReadWithoutBeingChanged) {
    WriteDownload("set.json", 12, 0);
    Import("set.json");
    {
        Archive archive(settings_);
        DowngradeToFirstVersion(archive.Database());
    }
    const QByteArray original = ArchiveBytes();
    for (const char* reader : {"list", "events", "verify"}) {
        SCOPED_TRACE(reader);
        const Outcome outcome = Run({reader});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    }
    EXPECT_TRUE(ArchiveBytes() == original) << "a reader changed the archive";
    MakeMediaReadOnly();
    EXPECT_EQ(ExpectReadersSucceed().value("records", nlohmann::json()).size(), 12U);
    EXPECT_TRUE(ArchiveBytes() == original);
}

// The text a table file shows: its bytes, or what pdftotext reads of a PDF.
std::string TableText(const QString& path) {
    if (!path.endsWith(".pdf")) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    QProcess reader;
    reader.start("pdftotext", {path, "-"});
    reader.waitForFinished(-1);
    return reader.readAllStandardOutput().toStdString();
}

struct TableFileCase {
    const char* name;
    bool keepsHeadForVerify; // plain text that verify --head reads
};

TEST_P(ArchiveFileCommand, TableFilesCarryTheHeadTheyWereWrittenAt) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        SKIP_OR_FAIL_WITHOUT_PEER("pdftotext is not installed");
    }
    WriteDownload("set.json", 12, 0);
    Import("set.json");
    const TableFileCase cases[] = {{"table.csv", true}, {"table.html", true}, {"table.pdf", false}};
    for (const TableFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each export is noted, so each file carries a newer head.
        const std::optional<ChainHead> head = FindChainHead(Run({"verify"}).out);
        ASSERT_TRUE(head);
        const Outcome saved = Run({"export", "--serial", "7", "--save", File(c.name)});
        ASSERT_EQ(saved.exitCode, 0) << saved.err;
        EXPECT_THAT(TableText(File(c.name)), HasSubstr("Archive Head: " + FormatChainHead(*head)));
        if (c.keepsHeadForVerify) {
            EXPECT_EQ(Run({"verify", "--head", File(c.name)}).exitCode, 0);
        }
    }
}

TEST_P(ArchiveFileCommand, OnlyARegularFileServesAsTheArchive) {
    ASSERT_TRUE(QFile::link("/dev/null", File("archive.sqlite")));
    const Outcome outcome = Run({"list"});
    EXPECT_EQ(outcome.exitCode, 20);
    EXPECT_THAT(outcome.err, HasSubstr("no regular file"));
}

TEST_P(ArchiveFileCommand, APathNamesAnotherArchiveFile) {
    WriteConfig("[archive]\npath=second.sqlite\n");
    WriteDownload("set.json", 12, 0);
    Import("set.json");
    EXPECT_TRUE(QFile::exists(File("second.sqlite")));
    EXPECT_FALSE(QFile::exists(File("archive.sqlite")));
    EXPECT_THAT(Run({"list"}).out, HasSubstr("12 records"));
}

TEST_P(ArchiveFileCommand, AUrlThatDoesNotParseShowsNoPassword) {
    WriteConfig("[archive]\nurl=postgresql://someone:s3cret@db.example:port/archive\n");
    const Outcome outcome = Run({"list"});
    EXPECT_EQ(outcome.exitCode, 20);
    EXPECT_THAT(outcome.err, HasSubstr("someone:***@db.example"));
    EXPECT_THAT(outcome.err, Not(HasSubstr("s3cret")));
}

class ArchiveServerCommand : public ArchiveCommand {};

struct ParameterCase {
    const char* name;
    const char* query;
    const char* message;
};

TEST_P(ArchiveServerCommand, ConnectionParametersOfTheUrlAreHonoured) {
    const ParameterCase cases[] = {
        {"TLS demanded of a server without it", "?sslmode=require", "SSL"},
        {"an unknown parameter", "?sslmod=require", "\"sslmod\" is unknown"},
    };
    for (const ParameterCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig("[archive]\nurl=" + settings_.url + c.query + "\n");
        const Outcome outcome = Run({"list"});
        EXPECT_EQ(outcome.exitCode, 20);
        EXPECT_THAT(outcome.err, HasSubstr(c.message));
    }
    WriteConfig("[archive]\nurl=" + settings_.url + "?application_name=kestrix&sslmode=disable\n");
    EXPECT_EQ(Run({"list"}).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveCommand,
                         ::testing::Values(TestEngine::kSqlite, TestEngine::kPostgres), EngineName);
INSTANTIATE_TEST_SUITE_P(File, ArchiveFileCommand, ::testing::Values(TestEngine::kSqlite),
                         EngineName);
INSTANTIATE_TEST_SUITE_P(Server, ArchiveServerCommand, ::testing::Values(TestEngine::kPostgres),
                         EngineName);

} // namespace
} // namespace kestrix::archive

// The man pages and the bash completion are written by hand from the programs' usage: every
// command and option the usage names must be in them, so that neither falls behind the programs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <set>
#include <string>

#include "test_support.h"

namespace vesk {
namespace {

struct Usage {
  std::set<std::string> commands;  // the first word of each command line of the usage
  std::set<std::string> options;   // every long option named anywhere in it
};

// What a program's --help names: a command stands at the start of a line indented by two spaces.
Usage ReadUsage(const char* program) {
  const test::ToolRun run = test::RunToolProcess(QString::fromUtf8(program), {"--help"});
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0) << run.err;
  Usage usage;
  const QString text = QString::fromStdString(run.out);
  for (const auto& match : QRegularExpression(QStringLiteral("^  ([a-z][a-z-]*)(?: |$)"),
                                              QRegularExpression::MultilineOption)
                               .globalMatch(text)) {
    usage.commands.insert(match.captured(1).toStdString());
  }
  for (const auto& match : QRegularExpression(QStringLiteral("--[a-z][a-z-]*")).globalMatch(text)) {
    usage.options.insert(match.captured(0).toStdString());
  }
  return usage;
}

std::string PackagingFile(const char* relative) {
  return test::ReadAllBytes(QStringLiteral(VESK_PACKAGING_DIR "/") + QString::fromUtf8(relative));
}

// roff writes a hyphen of a command line as "\-".
std::string Roff(const std::string& word) {
  return QString::fromStdString(word).replace('-', QStringLiteral("\\-")).toStdString();
}

TEST(ToolManualTest, ManPageDocumentsEveryCommandAndOptionOfTheToolsUsage) {
  const Usage usage = ReadUsage(VESK_TOOL_PATH);
  ASSERT_THAT(usage.commands, ::testing::Contains("table"));
  ASSERT_THAT(usage.options, ::testing::Contains("--game"));
  const std::string page = PackagingFile("man/veskvol-tool.1");
  ASSERT_FALSE(page.empty());
  for (const std::string& command : usage.commands) {
    // Each command heads an entry of the COMMANDS section.
    EXPECT_TRUE(QString::fromStdString(page).contains(QRegularExpression(
        QStringLiteral("\\n\\.TP\\n\\.BI? %1( |\\n)").arg(QString::fromStdString(Roff(command))))))
        << "man page: no entry for the command " << command;
  }
  for (const std::string& option : usage.options) {
    EXPECT_NE(page.find(Roff(option)), std::string::npos) << "man page: no option " << option;
  }
}

TEST(ToolManualTest, CompletionOffersEveryCommandAndOptionOfTheToolsUsage) {
  const Usage usage = ReadUsage(VESK_TOOL_PATH);
  const std::string completion = PackagingFile("bash-completion/veskvol-tool");
  ASSERT_FALSE(completion.empty());
  const QString text = QString::fromStdString(completion);
  for (const std::string& command : usage.commands) {
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("commands=\"[^\"]*\\b%1\\b").arg(QString::fromStdString(command)))))
        << "completion: no command " << command;
  }
  for (const std::string& option : usage.options) {
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("[ \"']%1[ \"'|)]").arg(QString::fromStdString(option)))))
        << "completion: no option " << option;
  }
}

TEST(ToolManualTest, EditorsManPageDocumentsEveryOptionOfItsUsage) {
  const Usage usage = ReadUsage(VESK_EDITOR_PATH);
  ASSERT_THAT(usage.options, ::testing::Contains("--game"));
  const std::string page = PackagingFile("man/veskvol.1");
  ASSERT_FALSE(page.empty());
  for (const std::string& option : usage.options) {
    EXPECT_NE(page.find(Roff(option)), std::string::npos) << "man page: no option " << option;
  }
}

}  // namespace
}  // namespace vesk

// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of the language: the option, the system's language, and Qt's own texts and formats
// following the choice.
#include "ui/language_qt.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QIODevice>
#include <QLocale>
#include <QModelIndex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <string>

#include "ui_test_support.h"

namespace kivet {
namespace {

using test::hasCyrillic;

// --- Choosing the language -----------------------------------------------------------------

TEST(LanguageChoice, TheOptionNamesRussianOrEnglish) {
    // The two-letter codes match in either letter case, and nothing longer or shorter does: "rus"
    // and "english" give nullopt, as do the empty string and a code of another language.
    const struct {
        const char* name;
        std::optional<Language> language;
    } cases[] = {
        {"ru", Language::Russian}, {"RU", Language::Russian}, {"en", Language::English},
        {"En", Language::English}, {"de", std::nullopt},      {"", std::nullopt},
        {"rus", std::nullopt},     {"english", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageNamed(QString::fromUtf8(c.name)), c.language) << c.name;
    }
}

// The program started as a user starts it: its --help speaks the language the system's settings
// or the option ask for. It needs no display.
TEST(LanguageChoice, TheSystemLanguagePicksAndTheOptionOverrides) {
    // A phrase of each language's help text, held as UTF-8 bytes. Finding one of them in the raw
    // output tells which language the program spoke.
    const QByteArray russian = "Расчет выпрямителя с Г-фильтром для лампового усилителя";
    const QByteArray english = "Calculator of the rectifier and choke-input filter";
    const struct {
        const char* lang;
        const char* language;  // the LANGUAGE list of preferred languages, or nullptr
        QStringList options;
        // Refers to one of the two arrays above, which outlive the table.
        const QByteArray& expected;
    } cases[] = {
        {"ru_RU.UTF-8", nullptr, {}, russian},
        {"en_US.UTF-8", nullptr, {}, english},
        {"de_DE.UTF-8", nullptr, {}, english},
        {"C", nullptr, {}, english},
        {"en_US.UTF-8", "ru", {}, russian},
        {"ru_RU.UTF-8", nullptr, {"--language", "en"}, english},
        {"en_US.UTF-8", nullptr, {"--language=ru"}, russian},
        {"de_DE.UTF-8", nullptr, {"--language", "RU"}, russian},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.options.join(' ').toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL, LC_MESSAGES and LANGUAGE outrank LANG, so a value inherited from the developer's
        // shell would decide in its place. The display variables go too: with no display and no
        // platform named, a run that tried to open a window would fail, which holds --help to
        // working without one.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "DISPLAY", "WAYLAND_DISPLAY",
                                 "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        // Nothing remembered from an earlier case.
        const QTemporaryDir settings;
        // A fresh directory for each case, removed at the end of the pass, after the child has
        // finished with it.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
        // Set after the removal above, so the list is there just for the case that names it. With
        // LANG=en_US.UTF-8 and LANGUAGE=ru the help must come out Russian.
        if (c.language != nullptr) {
            environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
        }
        QProcess kivet;
        kivet.setProcessEnvironment(environment);
        // --help goes last, so a case with options runs as, say, "--language en --help"; a case
        // without them runs --help alone.
        kivet.start(QStringLiteral(KIVET_BINARY), c.options + QStringList{"--help"});
        // False also when the program could not be started, so a wrong binary path stops the test
        // here instead of failing on the texts.
        ASSERT_TRUE(kivet.waitForFinished(10000));
        EXPECT_EQ(kivet.exitCode(), 0);
        EXPECT_TRUE(kivet.readAllStandardOutput().contains(c.expected));
    }
}

// A language chosen with --language is kept for the runs without the option, whatever the
// system's; an option always wins and replaces it, and a refused one changes nothing. The steps
// run in order on one user's settings.
TEST(LanguageChoice, TheChosenLanguageIsRememberedUntilTheNextChoice) {
    const QByteArray russian = "Расчет выпрямителя с Г-фильтром для лампового усилителя";
    const QByteArray english = "Calculator of the rectifier and choke-input filter";
    // The remembered language is Russian's rival from the second step on: "en" is stored, and the
    // third step speaks English though LANG is Russian. The refused "de" leaves English in place,
    // "--language=ru" replaces it, and the next step shows Russian on an English system. "EN" then
    // stores English again, and the --version run must not disturb it, as the last step shows.
    const struct {
        const char* lang;
        QStringList options;
        int status;
        // A pointer, not a reference, so that the refused option and --version can check the exit
        // status alone.
        const QByteArray* expected;  // in --help's text, or nullptr
    } steps[] = {
        {"ru_RU.UTF-8", {"--help"}, 0, &russian},
        {"ru_RU.UTF-8", {"--language", "en", "--help"}, 0, &english},
        {"ru_RU.UTF-8", {"--help"}, 0, &english},
        {"de_DE.UTF-8", {"--language", "de"}, 2, nullptr},
        {"ru_RU.UTF-8", {"--help"}, 0, &english},
        {"en_US.UTF-8", {"--language=ru", "--help"}, 0, &russian},
        {"en_US.UTF-8", {"--help"}, 0, &russian},
        {"en_US.UTF-8", {"--language", "EN", "--help"}, 0, &english},
        {"ru_RU.UTF-8", {"--version"}, 0, nullptr},
        {"ru_RU.UTF-8", {"--help"}, 0, &english},
    };
    // One directory outside the loop carries the choice from step to step and on to the report
    // below. Moving it into the loop would make each step a first run.
    const QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.lang) + " " + step.options.join(' ').toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With these gone LANG alone stands for the system's language. The display variables may
        // stay here, since the platform is set to offscreen below.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(step.lang));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
        QProcess kivet;
        kivet.setProcessEnvironment(environment);
        kivet.start(QStringLiteral(KIVET_BINARY), step.options);
        ASSERT_TRUE(kivet.waitForFinished(10000));
        // Status 2 is the refusal of a language; the other steps end with 0.
        EXPECT_EQ(kivet.exitCode(), step.status);
        if (step.expected != nullptr) {
            EXPECT_TRUE(kivet.readAllStandardOutput().contains(*step.expected));
        }
    }

    // The windows speak it too: a report, written by the windows, on a Russian system.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The steps' own directory, where the last language chosen is English. LANG asks for Russian,
    // so English words in the report can come from the remembered choice alone.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    // Written beside the settings, so it is removed together with them.
    const QString pdf = QDir(settings.path()).filePath(QStringLiteral("report.pdf"));
    QProcess kivet;
    kivet.setProcessEnvironment(environment);
    kivet.start(QStringLiteral(KIVET_BINARY), {QStringLiteral("--report"), pdf});
    ASSERT_TRUE(kivet.waitForFinished(60000));
    // Fatal, because without a finished report there is no PDF to read below.
    ASSERT_EQ(kivet.exitCode(), 0);
    QProcess text;
    // The "-" sends the extracted text to standard output, where the check reads it.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    EXPECT_TRUE(text.readAllStandardOutput().contains("Design report: "));
}

TEST(LanguageChoice, AnUnknownLanguageIsRefused) {
    QProcess kivet;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Offscreen lets the program start on a machine without a display, whatever point of its start
    // the refusal comes at.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    // LANGUAGE and LC_ALL outrank LANG and could turn the message below into another language. The
    // refused option gives none itself, so the system's English has to supply it.
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.remove(QStringLiteral("LC_ALL"));
    // No language remembered from another run.
    const QTemporaryDir settings;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    kivet.setProcessEnvironment(environment);
    kivet.start(QStringLiteral(KIVET_BINARY), {QStringLiteral("--language"), QStringLiteral("de")});
    ASSERT_TRUE(kivet.waitForFinished(10000));
    EXPECT_EQ(kivet.exitCode(), 2);
    // The message goes to standard error and quotes the name as it was given.
    EXPECT_TRUE(kivet.readAllStandardError().contains("Unknown language \"de\": give ru or en."));
}

// Qt's own formats and texts follow the chosen language on a Russian system: the sizes and dates
// of the file dialog, whose model formats them in the system's locale, QLocale() and the standard
// buttons. The test program starts again as kivet starts, under a Russian system, with the
// language option; that run makes the checks.
TEST(LanguageChoice, QtsOwnFormatsFollowTheChosenLanguageOnARussianSystem) {
    // The test's own name is taken from the running test, so the filter for the second start still
    // matches after a renaming. The suite's name is spelled out and has to be changed by hand.
    const QString testName =
        QStringLiteral("LanguageChoice.") +
        QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Tells the two roles of this test apart: empty in the run that starts the others, "en" or
    // "ru" in a started one. Without it the started program would start itself again without end.
    const QString started = qEnvironmentVariable("KIVET_TEST_STARTED_WITH");
    if (started.isEmpty()) {
        for (const char* language : {"en", "ru"}) {
            SCOPED_TRACE(language);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // LC_NUMERIC and LC_TIME are removed as well, because formats of numbers and dates can
            // come from them; one left over would mix another locale into the Russian system.
            for (const char* name :
                 {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LANGUAGE"}) {
                environment.remove(QString::fromLatin1(name));
            }
            environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.insert(QStringLiteral("KIVET_TEST_STARTED_WITH"),
                               QString::fromLatin1(language));
            QProcess test;
            test.setProcessEnvironment(environment);
            // Failures of the inner run may be written to either channel; merged, they all appear
            // in the message of the outer checks.
            test.setProcessChannelMode(QProcess::MergedChannels);
            // The same executable again, limited to this one test. The language goes in twice: as
            // the option, as a user would give it, and in the variable, which tells the inner run
            // what to expect.
            test.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=") + testName, QStringLiteral("--language"),
                        QString::fromLatin1(language)});
            ASSERT_TRUE(test.waitForFinished(30000));
            const QByteArray output = test.readAll();
            EXPECT_EQ(test.exitCode(), 0) << output.toStdString();
            // The exit code is not enough: a filter that matches no test also ends with 0. This
            // line proves that the one test ran.
            EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
        }
        return;
    }

    const bool english = started == QStringLiteral("en");
    // Comes before the model, the locale and the buttons are made, so that they are created under
    // the chosen language.
    useLanguage(english ? Language::English : Language::Russian);
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QFile file(directory.filePath(QStringLiteral("ten.mrv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("0123456789"), 10);
    // Closing flushes the ten bytes to disk; until then the model could read a size of zero.
    file.close();
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(directory.path());
    QString size;
    QString modified;
    // The model reads the directory in the background, so the row may be missing at first. Column
    // 1 is the size and column 3 the date of change; the wait ends when the file has a valid index
    // and a size text.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QModelIndex name = model.index(file.fileName());
        size = model.data(name.siblingAtColumn(1)).toString();
        modified = model.data(name.siblingAtColumn(3)).toString();
        return name.isValid() && !size.isEmpty();
    }));
    Q_UNUSED(root);
    // A fixed date whose long format spells out the month, so the language shows in the word and
    // the result does not depend on the day of the run.
    const QDate date(2026, 1, 2);
    if (english) {
        EXPECT_EQ(size.toStdString(), "10 bytes");
        EXPECT_EQ(QLocale().formattedDataSize(10).toStdString(), "10 bytes");
        EXPECT_TRUE(
            QLocale().toString(date, QLocale::LongFormat).contains(QStringLiteral("January")));
        // The system locale itself must answer in English here, though LANG is ru_RU: the file
        // model formats through it, and changing just the default QLocale() would not reach the
        // dialog.
        EXPECT_TRUE(QLocale::system()
                        .toString(date, QLocale::LongFormat)
                        .contains(QStringLiteral("January")));
        // The file was written a moment ago, so its exact date text is unknown; the check is that
        // no Russian letters are in it.
        EXPECT_FALSE(hasCyrillic(modified)) << modified.toStdString();
        // Called before the button box is built, because a standard button receives its text when
        // it is created.
        useQtDialogTexts();
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "Cancel");
    } else {
        // As a Russian system writes them.
        EXPECT_TRUE(hasCyrillic(size)) << size.toStdString();
        EXPECT_TRUE(hasCyrillic(QLocale().formattedDataSize(10)));
        // In Russian on a Russian system the default locale and the system's are one and the same.
        EXPECT_EQ(QLocale(), QLocale::system());
        EXPECT_EQ(QLocale::system().language(), QLocale::Russian);
    }
}

}  // namespace
}  // namespace kivet

// Folder chooser: the hook, and the real chooser: where it opens, that it
// offers folders only, and what choosing and cancelling answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "platform/vcl/SelectDirectory.h"

namespace {

TEST(SelectDirectoryHookTest, AnswersAndSeesTheCall) {
    QString seenCaption, seenStart;
    const SelectDirectoryHook previous =
        SetSelectDirectoryHook([&](const QString& caption, const QString& start) {
            seenCaption = caption;
            seenStart = start;
            return std::optional<QString>(QStringLiteral("/chosen"));
        });
    EXPECT_FALSE(previous);
    EXPECT_EQ(SelectDirectory(QStringLiteral("cap"), QStringLiteral("/start")),
              QStringLiteral("/chosen"));
    EXPECT_EQ(seenCaption, QStringLiteral("cap"));
    EXPECT_EQ(seenStart, QStringLiteral("/start"));
    EXPECT_TRUE(SetSelectDirectoryHook(previous));
}

class SelectDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("game/data")));
        QFile file(dir_.filePath(QStringLiteral("game/Sorvane.inf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Shows the real chooser at `start` and lets `act` work on it once it is open.
    std::optional<QString> ShowAndAct(const QString& start,
                                      const std::function<void(QFileDialog&)>& act) {
        bool acted = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no folder chooser open";
                return;
            }
            acted = true;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose"));
            EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
            EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
            act(*dialog);
        });
        const std::optional<QString> answer = SelectDirectory(QStringLiteral("Choose"), start);
        EXPECT_TRUE(acted);
        return answer;
    }

    QString Game() const { return dir_.filePath(QStringLiteral("game")); }

    QTemporaryDir dir_;
};

TEST_F(SelectDirectoryTest, ChoosingAnswersTheAbsolutePath) {
    const std::optional<QString> answer = ShowAndAct(Game(), [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), Game().toStdString());
        dialog.selectFile(QStringLiteral("data"));
        QTest::keyClick(&dialog, Qt::Key_Return);  // the chooser's default button
    });
    EXPECT_EQ(answer.value_or(QString()).toStdString(),
              (Game() + QStringLiteral("/data")).toStdString());
}

TEST_F(SelectDirectoryTest, EscapeAnswersNothing) {
    const std::optional<QString> answer =
        ShowAndAct(Game(), [](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(answer, std::nullopt);
}

TEST_F(SelectDirectoryTest, MissingStartOpensInTheCurrentFolder) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Game()));
    // Not the nearest folder that exists (the temporary one), where Qt would go.
    ShowAndAct(dir_.filePath(QStringLiteral("gone")), [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), Game().toStdString());
        dialog.reject();
    });
    QDir::setCurrent(previous);
}

}  // namespace

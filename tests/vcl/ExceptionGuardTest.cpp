// The exception guard: an exception escaping an event dispatch or a handler
// shows the standard error box (its message; for running out of memory and
// for any other failure a text of its own, never an empty box) and the
// application carries on.
#include <gtest/gtest.h>

#include <ostream>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/vcl/Exception.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TTrackBar.h"

namespace {

struct Box {
    QString text;
    QString caption;
    int flags;
};

class ExceptionGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Application, nullptr);
        previousName_ = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("title"));
        previous_ =
            SetMessageBoxHook([this](const QString& text, const QString& caption, int flags) {
                boxes.push_back(Box{text, caption, flags});
                return 1;  // OK
            });
    }
    void TearDown() override {
        SetMessageBoxHook(previous_);
        QCoreApplication::setApplicationName(previousName_);
    }

    std::vector<Box> boxes;

private:
    MessageBoxHook previous_;
    QString previousName_;
};

// An object whose event handling throws what the test asks for.
class Thrower : public QObject {
public:
    std::function<void()> doThrow;
    int handled = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        ++handled;
        if (doThrow) doThrow();
        return true;
    }
};

struct ThrowCase {
    const char* name;
    std::function<void()> doThrow;
    QString expectedText;
};

// Parameterised tests are listed under the case's name.
void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class ExceptionGuardDispatchTest : public ExceptionGuardTest,
                                   public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ExceptionGuardDispatchTest, ShowsTheErrorBoxAndCarriesOn) {
    Thrower thrower;
    thrower.doThrow = GetParam().doThrow;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    EXPECT_EQ(thrower.handled, 2) << "the second event was not dispatched";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, GetParam().expectedText);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("title"));  // the application's name
    EXPECT_EQ(boxes[0].flags, MB_ICONERROR | MB_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExceptionGuardDispatchTest,
    ::testing::Values(
        ThrowCase{"LibraryException", [] { throw Exception(QStringLiteral("失敗しました")); },
                  QStringLiteral("失敗しました")},
        ThrowCase{"OutOfMemory", [] { throw std::bad_alloc(); },
                  QStringLiteral("メモリが不足しています。")},
        ThrowCase{"ArrayTooLong", [] { throw std::bad_array_new_length(); },
                  QStringLiteral("メモリが不足しています。")},
        ThrowCase{"StandardException", [] { throw std::runtime_error("disk on fire"); },
                  QStringLiteral("予期しないエラーが発生しました。\ndisk on fire")},
        ThrowCase{"StandardExceptionSayingNothing", [] { throw std::runtime_error(""); },
                  QStringLiteral("予期しないエラーが発生しました。")},
        ThrowCase{"LibraryExceptionSayingNothing", [] { throw Exception(QString()); },
                  QStringLiteral("予期しないエラーが発生しました。")},
        ThrowCase{"AnyOtherObject", [] { throw 42; },
                  QStringLiteral("予期しないエラーが発生しました。")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ExceptionGuardTest, HandlerRunByAUserActionIsGuardedToo) {
    TTrackBar bar;
    bar.setRange(0, 10);
    bar.OnChange = [](TObject*) { throw Exception(QStringLiteral("from a handler")); };
    QTest::keyClick(&bar, Qt::Key_Right);
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(bar.Position(), 2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("from a handler"));
}

TEST_F(ExceptionGuardTest, HandleExceptionOutsideACatchSaysSomethingFailed) {
    TApplication::HandleException();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("予期しないエラーが発生しました。"));
}

}  // namespace

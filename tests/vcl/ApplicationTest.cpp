// The application object: forms created in order with their reference valid
// inside their constructor, destroyed in reverse order; the loop ends when the
// main form closes; the guard keeps the loop going. Each test owns its
// application object.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/Exception.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"

namespace {

std::vector<std::string> journal;

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        app.emplace(argc, argv);
        journal.clear();
        previous_ = SetMessageBoxHook([this](const QString& text, const QString& caption, int) {
            boxes.push_back(text);
            captions.push_back(caption);
            return 1;  // OK
        });
    }
    ~ApplicationTest() override { SetMessageBoxHook(previous_); }

    static inline char name[] = "sorvane-vcl-test";
    static inline char* argv[] = {name, nullptr};
    static inline int argc = 1;

    std::optional<TApplication> app;
    std::vector<QString> boxes;
    std::vector<QString> captions;

private:
    MessageBoxHook previous_;
};

// Forms that write their construction and destruction into the journal and
// check that their global reference already points at them while they are
// being constructed.
template <int N>
class JournalForm : public TForm {
public:
    static inline JournalForm* instance = nullptr;
    JournalForm() {
        journal.push_back("create " + std::to_string(N));
        referenceWasSet = static_cast<void*>(instance) == static_cast<void*>(this);
    }
    ~JournalForm() override { journal.push_back("destroy " + std::to_string(N)); }
    bool referenceWasSet = false;
};
using Form1 = JournalForm<1>;
using Form2 = JournalForm<2>;
using Form3 = JournalForm<3>;

class ThrowingForm : public TForm {
public:
    static inline ThrowingForm* instance = nullptr;
    ThrowingForm() { throw Exception(QStringLiteral("cannot build")); }
};

TEST_F(ApplicationTest, FormsAreCreatedInOrderAndDestroyedInReverse) {
    {
        TApplication& application = *app;
        EXPECT_EQ(Application, &application);
        application.CreateForm(Form1::instance);
        application.CreateForm(Form2::instance);
        application.CreateForm(Form3::instance);
        EXPECT_TRUE(Form1::instance->referenceWasSet);
        EXPECT_TRUE(Form2::instance->referenceWasSet);
        EXPECT_TRUE(Form3::instance->referenceWasSet);
        EXPECT_FALSE(Form1::instance->isVisible());
        EXPECT_EQ(journal, (std::vector<std::string>{"create 1", "create 2", "create 3"}));
    }
    app.reset();
    EXPECT_EQ(Application, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"create 1", "create 2", "create 3", "destroy 3",
                                                 "destroy 2", "destroy 1"}));
}

TEST_F(ApplicationTest, FormDeletedEarlyIsLeftOutAndTheNextFormBecomesMain) {
    app->CreateForm(Form1::instance);
    app->CreateForm(Form2::instance);
    delete Form2::instance;
    delete Form1::instance;
    app->Run();  // no main form: returns at once
    app->CreateForm(Form3::instance);
    bool shownWhileRunning = false;
    QTimer::singleShot(0, [&] {
        shownWhileRunning = Form3::instance->isVisible();
        Form3::instance->Close();
    });
    app->Run();
    EXPECT_TRUE(shownWhileRunning);
    journal.clear();
    app.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy 3"}));
}

TEST_F(ApplicationTest, ConstructorExceptionResetsTheReferenceAndPropagates) {
    ThrowingForm::instance = reinterpret_cast<ThrowingForm*>(&journal);  // anything non-null
    EXPECT_THROW(app->CreateForm(ThrowingForm::instance), Exception);
    EXPECT_EQ(ThrowingForm::instance, nullptr);
    app->Run();  // no main form: returns at once
}

TEST_F(ApplicationTest, RunShowsTheMainFormAndEndsWhenItHasClosed) {
    app->CreateForm(Form1::instance);
    app->CreateForm(Form2::instance);
    int queries = 0;
    Form1::instance->OnCloseQuery = [&](TObject*, bool& canClose) {
        // The first close is refused: the loop must go on.
        canClose = ++queries > 1;
    };
    bool shownWhileRunning = false;
    QTimer::singleShot(0, [&] {
        shownWhileRunning = Form1::instance->isVisible() && !Form2::instance->isVisible();
        Form1::instance->Close();
        QTimer::singleShot(0, [&] {
            Form2::instance->show();
            Form2::instance->Close();  // another form closing does not end the loop
            QTimer::singleShot(0, [&] { Form1::instance->Close(); });
        });
    });
    app->Run();
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(Form1::instance->isVisible());
}

TEST_F(ApplicationTest, ExceptionInsideTheLoopIsShownAndTheLoopGoesOn) {
    app->CreateForm(Form1::instance);
    QTimer::singleShot(0, [] { throw Exception(QStringLiteral("in the loop")); });
    QTimer::singleShot(0, [] { throw std::logic_error("other"); });
    QTimer::singleShot(10, [] { Form1::instance->Close(); });
    app->Run();
    EXPECT_EQ(boxes,
              (std::vector<QString>{QStringLiteral("in the loop"),
                                    QStringLiteral("予期しないエラーが発生しました。\nother")}));
    // Captioned with the program's name.
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("sorvane-vcl-test"),
                                              QStringLiteral("sorvane-vcl-test")}));
}

// Before the desktop session ends every visible form is asked as for a close;
// the first refusal (or a query that throws) stops the asking.
struct SessionEndCase {
    const char* name;
    bool firstAgrees;
    bool secondAgrees;
    bool secondThrows;
    bool agreed;
    std::vector<std::string> asked;
};
void PrintTo(const SessionEndCase& c, std::ostream* os) { *os << c.name; }

class SessionEndTest : public ApplicationTest,
                       public ::testing::WithParamInterface<SessionEndCase> {};

TEST_P(SessionEndTest, AsksEveryVisibleFormUntilOneRefuses) {
    const SessionEndCase& c = GetParam();
    app->CreateForm(Form1::instance);
    app->CreateForm(Form2::instance);
    app->CreateForm(Form3::instance);
    std::vector<std::string> asked;
    Form1::instance->OnCloseQuery = [&](TObject*, bool& canClose) {
        asked.push_back("1");
        canClose = c.firstAgrees;
    };
    Form2::instance->OnCloseQuery = [&](TObject*, bool& canClose) {
        asked.push_back("2");
        if (c.secondThrows) throw Exception(QStringLiteral("query failed"));
        canClose = c.secondAgrees;
    };
    Form3::instance->OnCloseQuery = [&](TObject*, bool&) { asked.push_back("3 (hidden)"); };
    Form1::instance->show();
    Form2::instance->show();

    EXPECT_EQ(app->QueryEndSession(), c.agreed);
    std::sort(asked.begin(), asked.end());  // the platform's order of windows
    if (c.agreed) {
        EXPECT_EQ(asked, c.asked);
    } else {
        EXPECT_LE(asked.size(), c.asked.size());
    }

    // Closing afterwards asks again only where the end was not agreed.
    asked.clear();
    Form1::instance->Close();
    Form2::instance->Close();
    EXPECT_EQ(asked.empty(), c.agreed);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SessionEndTest,
    ::testing::Values(SessionEndCase{"AllAgree", true, true, false, true, {"1", "2"}},
                      SessionEndCase{"FirstRefuses", false, true, false, false, {"1", "2"}},
                      SessionEndCase{"SecondRefuses", true, false, false, false, {"1", "2"}},
                      SessionEndCase{"QueryThrows", true, true, true, false, {"1", "2"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ApplicationTest, UserInputAfterAnAgreedSessionEndMakesClosesAskAgain) {
    app->CreateForm(Form1::instance);
    int queries = 0;
    Form1::instance->OnCloseQuery = [&](TObject*, bool& canClose) {
        ++queries;
        canClose = queries == 1;  // agrees to the end of the session, refuses a close
    };
    Form1::instance->show();
    Form1::instance->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1::instance, 60000));
    ASSERT_TRUE(app->QueryEndSession());
    QTest::keyClick(Form1::instance, Qt::Key_A);
    Form1::instance->Close();
    EXPECT_EQ(queries, 2);
    EXPECT_TRUE(Form1::instance->isVisible());
}

TEST_F(ApplicationTest, RunWithoutFormsReturnsAtOnce) { app->Run(); }

}  // namespace

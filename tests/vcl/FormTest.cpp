// Forms: the close query on every way of closing, the show handler, modal
// showing through the hook and for real, and mouse movements with the shift
// state over the bare surface.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "platform/vcl/Exception.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/ModalHook.h"
#include "platform/vcl/TForm.h"

namespace {

struct QueriedForm {
    QueriedForm() {
        form.OnCloseQuery = [this](TObject* sender, bool& canClose) {
            EXPECT_EQ(sender, &form);
            EXPECT_TRUE(canClose) << "CanClose must be true on entry";
            ++queries;
            canClose = allow;
        };
        form.resize(100, 80);
        form.show();
    }
    TForm form;
    bool allow = false;
    int queries = 0;
};

TEST(FormCloseTest, CloseAndTheCloseBoxBothAskAndAVetoKeepsTheFormOpen) {
    QueriedForm f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.form, 60000));

    f.form.Close();
    EXPECT_EQ(f.queries, 1);
    EXPECT_TRUE(f.form.isVisible());

    // What the window system does for the close box.
    f.form.windowHandle()->close();
    EXPECT_EQ(f.queries, 2);
    EXPECT_TRUE(f.form.isVisible());

    f.allow = true;
    f.form.windowHandle()->close();
    EXPECT_EQ(f.queries, 3);
    EXPECT_FALSE(f.form.isVisible());
}

TEST(FormCloseTest, FailingCloseQueryKeepsTheFormOpen) {
    const MessageBoxHook previous =
        SetMessageBoxHook([](const QString&, const QString&, int) { return 1; });
    TForm form;
    form.OnCloseQuery = [](TObject*, bool&) { throw Exception(QStringLiteral("broken")); };
    form.show();
    form.Close();
    EXPECT_TRUE(form.isVisible());
    SetMessageBoxHook(previous);
}

TEST(FormShowTest, OnShowRunsEachTimeTheFormIsShownBeforeItIsVisible) {
    TForm form;
    int shows = 0;
    form.OnShow = [&](TObject* sender) {
        EXPECT_EQ(sender, &form);
        EXPECT_FALSE(form.isVisible() && form.windowHandle() && form.windowHandle()->isExposed());
        ++shows;
    };
    form.show();
    form.hide();
    form.show();
    EXPECT_EQ(shows, 2);
}

TEST(FormTest, CaptionIsTheWindowTitleAndHandleIsTheNativeWindow) {
    TForm form;
    form.setWindowTitle(QStringLiteral("[Sorvane]Configuration tool"));
    EXPECT_EQ(form.Caption(), QStringLiteral("[Sorvane]Configuration tool"));
    void* handle = form.Handle();
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(handle, form.Handle());
    EXPECT_FALSE(form.isVisible()) << "asking for the handle showed the form";
}

class ModalHookTest : public ::testing::Test {
protected:
    void TearDown() override { SetShowModalHook(previous_); }
    void Install(ShowModalHook hook) { previous_ = SetShowModalHook(std::move(hook)); }

private:
    ShowModalHook previous_;
};

TEST_F(ModalHookTest, RunsOnShowThenTheHookAndReturnsItsAnswer) {
    TForm form;
    std::vector<std::string> order;
    form.OnShow = [&](TObject*) { order.push_back("show"); };
    Install([&](TForm& shown) {
        EXPECT_EQ(&shown, &form);
        EXPECT_EQ(shown.ShowModal(), mrNone) << "a second showing while one runs";
        order.push_back("hook");
        return mrOk;
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(order, (std::vector<std::string>{"show", "hook"}));
}

TEST(FormModalTest, RealModalShowingEndsWhenTheFormCloses) {
    TForm form;
    int shows = 0;
    form.OnShow = [&](TObject*) { ++shows; };
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = form.isVisible() && form.isModal();
        form.Close();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel) << "closing a modal form answers Cancel";
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isModal());

    QTimer::singleShot(0, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(shows, 2);
}

TEST(FormMouseTest, MovementsOverTheBareSurfaceCarryTheShiftState) {
    TForm form;
    form.resize(200, 100);
    auto* child = new QLabel(QStringLiteral("child"), &form);
    child->setGeometry(100, 0, 100, 100);
    struct Move {
        TShiftState shift;
        int x, y;
    };
    std::vector<Move> moves;
    form.OnMouseMove = [&](TObject* sender, TShiftState shift, int x, int y) {
        EXPECT_EQ(sender, &form);
        moves.push_back(Move{shift, x, y});
    };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 60000));
    EXPECT_TRUE(form.hasMouseTracking());

    const auto send = [](QWidget* target, QPoint at, Qt::KeyboardModifiers modifiers,
                         Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, buttons,
                          modifiers);
        QApplication::sendEvent(target, &event);
    };
    send(&form, QPoint(10, 20), Qt::ShiftModifier | Qt::ControlModifier, Qt::NoButton);
    send(&form, QPoint(11, 21), Qt::AltModifier, Qt::LeftButton | Qt::RightButton);
    // Over a child: a plain move stays with the child, a drag that the child ignores
    // is passed on to the form but is not over its bare surface.
    send(child, QPoint(5, 5), Qt::ShiftModifier | Qt::ControlModifier, Qt::NoButton);
    send(child, QPoint(5, 5), Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton);

    ASSERT_EQ(moves.size(), 2u) << "a move over the child reached the form";
    EXPECT_TRUE(moves[0].shift.Contains(ssFlag::ssShift));
    EXPECT_TRUE(moves[0].shift.Contains(ssFlag::ssCtrl));
    EXPECT_EQ(moves[0].x, 10);
    EXPECT_EQ(moves[0].y, 20);
    EXPECT_FALSE(moves[1].shift.Contains(ssFlag::ssShift));
    EXPECT_FALSE(moves[1].shift.Contains(ssFlag::ssCtrl));
}

}  // namespace

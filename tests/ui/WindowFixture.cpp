// See WindowFixture.h.
#include "tests/ui/WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

#include "input/COrunInput.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TRadioGroup.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTimer.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

namespace sorvane::ui::test {

namespace {

// Builds a form the way the application does: the global reference points at
// the storage before the constructor runs.
template <class T>
void Create(T*& reference) {
    // The storage comes from ::operator new, which is what the plain delete in Destroy gives back.
    // While T's constructor runs, code reaching the object through the global gets the right
    // address, but members not yet constructed must not be used.
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    reference = ::new (storage) T();
}

template <class T>
void Destroy(T*& reference) {
    // The reference still points at the object while its destructor runs and becomes null only
    // afterwards. Deleting null does nothing, so a second call, or one for a window never built,
    // is harmless.
    delete reference;
    reference = nullptr;
}

}  // namespace

std::string U8(const QString& text) { return text.toStdString(); }

FileSizeLimit::FileSizeLimit() {
    // By default SIGXFSZ ends the process. Ignoring it makes the write itself fail with EFBIG, so
    // this has to happen before the limit drops.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit none = previous_;
    // Only the soft limit goes to zero. The hard limit keeps its value, so the destructor may
    // raise the soft one again without privileges.
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
}

WindowTest::WindowTest() {
    previous_dir_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "sorvane-ui-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so the pattern has to be a modifiable
    // string.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    std::filesystem::current_path(dir_);

    previous_box_hook_ =
        SetMessageBoxHook([this](const QString& text, const QString& caption, int flags) {
            // The box is recorded before an answer is looked for, so an unexpected one appears in
            // Boxes() as well.
            boxes_.push_back({U8(text), U8(caption), flags});
            if (answers_.empty()) {
                ADD_FAILURE() << "unexpected message box: " << U8(text);
                return IDCANCEL;
            }
            const int answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
    previous_modal_hook_ = SetShowModalHook([this](TForm& form) {
        // Plain pointers are kept, so an entry can be used only until StopWindows destroys its
        // form.
        modal_.push_back(&form);
        return mrOk;
    });
}

WindowTest::~WindowTest() {
    // The windows go first, while the hooks and the temporary directory are still in place for
    // whatever their destructors do. The hooks capture this, so they must be put back before the
    // fixture's members disappear.
    StopWindows();
    SetMessageBoxHook(previous_box_hook_);
    SetShowModalHook(previous_modal_hook_);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " prepared answer(s) not used";
    std::filesystem::current_path(previous_dir_);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void WindowTest::AttachController(const std::vector<std::string>& labels) {
    sorvane::fake::PadConfig config;
    config.buttons = 10;
    config.axes = 5;
    config.povs = 1;
    config.product = "Fake game controller";
    config.labels = labels;
    fake.AddPad(config);
}

void WindowTest::AttachPads(const std::vector<unsigned>& buttons) {
    for (unsigned count : buttons) fake.AddPad(count);
}

void WindowTest::WriteInf(const std::vector<std::pair<std::string, std::string>>& items) {
    std::ofstream out("Sorvane.inf", std::ios::binary);
    for (const auto& [key, value] : items) out << key << '=' << value << "\r\n";
}

std::optional<std::string> WindowTest::InfBytes() const {
    std::ifstream in("Sorvane.inf", std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::map<std::string, std::string> WindowTest::InfValues() const {
    std::map<std::string, std::string> values;
    std::istringstream lines(InfBytes().value_or(""));
    std::string line;
    while (std::getline(lines, line)) {
        // getline splits at LF only, so the CR of each CR LF ending is still on the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        // The first '=' splits the line, so "K=a=b" gives K the value "a=b". Lines without one are
        // skipped, and emplace keeps the first value of a repeated key.
        if (eq != std::string::npos) values.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return values;
}

void WindowTest::StartWindow() {
    COrunInput::StartAhead();
    Create(Form1);
    Create(Form3);
    Form1->show();
}

void WindowTest::StopWindows() {
    Destroy(Form3);
    Destroy(AboutDialog);
    Destroy(Form1);
}

void WindowTest::Answer(std::initializer_list<int> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

std::vector<std::string> WindowTest::PaneLines() const {
    std::vector<std::string> lines;
    for (const QString& line : Form1->MessageWindow->Lines()) lines.push_back(U8(line));
    return lines;
}

void ShowPageOf(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* page = qobject_cast<TTabSheet*>(w)) {
            // QTabWidget holds its pages in an inner stacked widget, so the page control is two
            // parents above the sheet.
            if (auto* pages = qobject_cast<TPageControl*>(page->parentWidget()->parentWidget()))
                pages->SetActivePage(page);
            return;
        }
    }
}

void ClickItem(TRadioGroup* group, int index) {
    QAbstractButton* button = group->Button(index);
    // A failed ASSERT leaves only this function; the caller carries on without the click.
    ASSERT_NE(button, nullptr);
    ShowPageOf(group);
    QTest::mouseClick(button, Qt::LeftButton);
}

void Click(QWidget* widget) {
    ShowPageOf(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void ChooseEntry(TComboBox* list, int index) {
    ShowPageOf(list);
    // Home, then Down: each key is a user's choice on a closed drop-down.
    list->setFocus();
    // Home selects entry 0 and each Down moves one further, so index 2 takes Home, Down, Down and
    // passes through entry 1 on the way.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
}

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before any waiting, so one that already holds returns true without
    // running the event loop.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QTest::qWait(10);
    }
    return true;
}

bool RunTicks(TTimer* timer, int ticks) {
    int seen = 0;
    TNotifyEvent own = timer->OnTimer;
    // The wrapper refers to locals of this function, so the timer's own handler must be back
    // before returning, also after a timeout. The count rises after that handler has finished, so
    // a counted tick is a completed one.
    timer->OnTimer = [&](TObject* sender) {
        if (own) own(sender);
        ++seen;
    };
    const bool ticked = RunUntil([&] { return seen >= ticks; });
    timer->OnTimer = own;
    return ticked;
}

void LetTimersRun(std::chrono::milliseconds span) {
    bool fired = false;
    const QObject probe;  // takes the pending shot with it if the wait gives up
    QTimer::singleShot(span, &probe, [&] { fired = true; });
    // Without the probe firing, the wait ends only at the bound.
    EXPECT_TRUE(RunUntil([&] { return fired; }, span + kGenerousWait));
}

}  // namespace sorvane::ui::test

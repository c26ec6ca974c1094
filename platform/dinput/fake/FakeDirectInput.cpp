// The scriptable backend of the joypad API double: its script, failure
// rules, call log and the objects it hands out.
#include "platform/dinput/fake/FakeDirectInput.h"

#include <stdexcept>

#include "platform/dinput/fake/FakeInputObject.h"

namespace sorvane::fake {

FakeDirectInput::FakeDirectInput() { previous_ = SetDInputBackend(this); }

FakeDirectInput::~FakeDirectInput() { SetDInputBackend(previous_); }

FakePad& FakeDirectInput::AddPad(uint32_t buttons, uint32_t axes) {
    PadConfig config;
    config.buttons = buttons;
    config.axes = axes;
    return AddPad(std::move(config));
}

FakePad& FakeDirectInput::AddPad(PadConfig config) {
    return pads_.emplace_back(static_cast<uint32_t>(pads_.size()), std::move(config));
}

FakePad& FakeDirectInput::Pad(std::size_t index) {
    if (index >= pads_.size()) throw std::out_of_range("no fake joypad " + std::to_string(index));
    return pads_[index];
}

void FakeDirectInput::Fail(Call call, std::string_view target, HRESULT result) {
    Inject(Failure{.call = call, .target = std::string(target), .result = result});
}

void FakeDirectInput::FailNext(Call call, std::string_view target, HRESULT result) {
    Inject(Failure{.call = call, .target = std::string(target), .result = result, .times = 1});
}

void FakeDirectInput::Inject(Failure failure) {
    if (failure.call == Call::AddRef || failure.call == Call::Release ||
        failure.call == Call::JoyGetNumDevs)
        throw std::invalid_argument(std::string(CallName(failure.call)) +
                                    " cannot be made to fail");
    failures_.push_back(std::move(failure));
}

std::vector<std::string> FakeDirectInput::Calls() const {
    std::vector<std::string> texts;
    texts.reserve(log_.size());
    for (const CallRecord& record : log_) texts.push_back(record.Text());
    return texts;
}

std::vector<std::string> FakeDirectInput::CallsTo(std::string_view target) const {
    std::vector<std::string> texts;
    for (const CallRecord& record : log_)
        if (record.target == target) texts.push_back(record.Text());
    return texts;
}

std::vector<std::string> FakeDirectInput::LiveObjects() const {
    // Creation order across both kinds is not kept; the input objects come first.
    std::vector<std::string> names;
    for (const auto& input : inputs_)
        if (input->References() > 0) names.emplace_back("DirectInput");
    for (const auto& device : devices_)
        if (device->References() > 0) names.push_back(device->Name());
    return names;
}

HRESULT FakeDirectInput::Create(HINSTANCE instance, IDirectInput8A** object) {
    last_instance_ = instance;
    if (object != nullptr) *object = nullptr;
    return Intercept(Call::Create, {}, true, [&](int) {
        if (object == nullptr) return DIERR_INVALIDPARAM;
        inputs_.push_back(std::make_unique<RecordingInput>(*this, *new FakeInputObject(*this)));
        *object = inputs_.back().get();
        return DI_OK;
    });
}

UINT FakeDirectInput::JoyGetNumDevs() {
    const auto entry = Record(Call::JoyGetNumDevs, {});
    Answer(entry, static_cast<HRESULT>(driver_limit_));
    return driver_limit_;
}

std::size_t FakeDirectInput::Record(Call call, std::string target, std::string detail,
                                    std::string arguments) {
    log_.push_back(CallRecord{call, std::move(target), std::move(detail), std::move(arguments)});
    return log_.size() - 1;
}

HRESULT FakeDirectInput::Answer(std::size_t entry, HRESULT result) {
    log_[entry].result = result;
    return result;
}

std::optional<Failure> FakeDirectInput::TakeFailure(Call call, std::string_view target) {
    for (Failure& rule : failures_) {
        if (rule.call != call || rule.times == 0) continue;
        if (!rule.target.empty() && rule.target != target) continue;
        if (rule.skip > 0) {
            --rule.skip;
            continue;
        }
        if (rule.times > 0) --rule.times;
        return rule;
    }
    return std::nullopt;
}

FakeUnit* FakeDirectInput::FindUnit(const GUID& guid) {
    if (guid == keyboard_.InstanceGuid()) return &keyboard_;
    for (FakePad& pad : pads_)
        if (guid == pad.InstanceGuid()) return &pad;
    return nullptr;
}

IDirectInputDevice8A* FakeDirectInput::Wrap(IDirectInputDevice8A& inner, const GUID& guid) {
    devices_.push_back(std::make_unique<RecordingDevice>(*this, *FindUnit(guid), inner));
    return devices_.back().get();
}

ULONG FakeDirectInput::CountReference(const std::string& target, ULONG& references, int delta) {
    const Call call = delta > 0 ? Call::AddRef : Call::Release;
    const auto entry = Record(call, target);
    if (references == 0) {
        Violation(target + "." + std::string(CallName(call)) + " after its last Release");
        return static_cast<ULONG>(Answer(entry, 0));
    }
    references = delta > 0 ? references + 1 : references - 1;
    return static_cast<ULONG>(Answer(entry, static_cast<HRESULT>(references)));
}

}  // namespace sorvane::fake

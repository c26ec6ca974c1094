// The modal showing hook (see TForm::ShowModal).
#include "platform/vcl/ModalHook.h"

#include <utility>

namespace {
ShowModalHook& Hook() {
    static ShowModalHook hook;
    return hook;
}
}  // namespace

ShowModalHook SetShowModalHook(ShowModalHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

const ShowModalHook& CurrentShowModalHook() { return Hook(); }

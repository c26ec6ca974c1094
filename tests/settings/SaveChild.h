// Windows only: starts the helper program settings_save_child (beside the
// test program) as a second process, since a test cannot fork there.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "tests/settings/SaveVersions.h"

namespace sorvane::settings::testing {

// The memory a saving child shares with its test.
struct ChildShared {
    Progress progress;
    char path[4096];  // CP932, as the store takes it
};

// A running helper process, killed and waited for when the object goes.
// All of them belong to one job that ends them should the test die first.
class ChildProcess {
public:
    explicit ChildProcess(const std::string& arguments) {
        std::array<wchar_t, 4096> self{};
        const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), self.size());
        std::wstring program(self.data(), n);
        program.erase(program.find_last_of(L"\\/") + 1);
        program += L"settings_save_child.exe";
        std::wstring command =
            L"\"" + program + L"\" " + std::wstring(arguments.begin(), arguments.end());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                             CREATE_SUSPENDED, nullptr, nullptr, &startup, &info)) {
            ::AssignProcessToJobObject(Job(), info.hProcess);
            ::ResumeThread(info.hThread);
            ::CloseHandle(info.hThread);
            process_ = info.hProcess;
            id_ = info.dwProcessId;
        }
    }
    ~ChildProcess() {
        if (process_ == nullptr) return;
        Kill();
        ::CloseHandle(process_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD Id() const { return id_; }

    /// The exit code of a process that Kill ended.
    static constexpr DWORD kKilled = 0xDEAD;

    // Kills the process, as a crash or the task manager would, and waits
    // until it has gone. Returns its exit code: kKilled unless it had ended.
    DWORD Kill() {
        ::TerminateProcess(process_, kKilled);
        return Wait();
    }

    // Waits until the process ends by itself; returns its exit code.
    DWORD Wait() {
        ::WaitForSingleObject(process_, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(process_, &code);
        return code;
    }

private:
    static HANDLE Job() {
        static const HANDLE job = [] {
            HANDLE created = ::CreateJobObjectW(nullptr, nullptr);
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            ::SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits,
                                      sizeof limits);
            return created;
        }();
        return job;
    }

    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

}  // namespace sorvane::settings::testing

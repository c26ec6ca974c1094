// Test helpers: capture the diagnostic log of the code under test into a
// temporary file and read it back as UTF-8 lines; build the expected records
// of the input device codes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/InputLogCodes.h"
#include "diagnostics/WriteLog.h"
#include "platform/codepage/Codepage.h"

namespace sorvane::testing {

/// Opens the log stream on a fresh temporary file for its lifetime.
class LogCapture {
public:
    LogCapture() {
        // Named after the running test, so that suites running at once (or
        // a test on Windows, which has no mkstemp) each have their own file.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "sorvane-input-log";
        if (test != nullptr)
            name += std::string("-") + test->test_suite_name() + "-" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = (std::filesystem::temp_directory_path() /
                 (name + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this))))
                    .string();
        EXPECT_TRUE(OpenLogStream(path_.c_str())) << path_;
    }
    ~LogCapture() {
        CloseLogStream();
        std::remove(path_.c_str());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The records written since the capture began or since the last Take,
    /// one per line, converted from CP932 to UTF-8.
    std::vector<std::string> Take() {
        CloseLogStream();
        std::ifstream file(path_, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(bytes, line)) {
            auto utf8 = sorvane::codepage::Cp932ToUtf8(line);
            lines.push_back(utf8 ? *utf8 : "<not CP932: " + line + ">");
        }
        EXPECT_TRUE(OpenLogStream(path_.c_str()));  // starts the file afresh
        return lines;
    }

private:
    std::string path_;
};

inline const char* const kInitialize = "COrunInput::Initialize();";
inline const char* const kRelease = "COrunInput::Release()";
inline const char* const kGetJoyButton = "COrunInput::GetJoyButton()";

/// The record of an input device code as the log shows it, in UTF-8:
/// context, message (with `argument` in place of %d) and severity suffix.
inline std::string Report(const char* context, uint32_t code, int argument = 0) {
    struct Row {
        int severity;
        const char* message;
    };
    // Spelt as numbers, not names: the table also checks the names' values.
    static const std::map<uint32_t, Row> rows = {
        {0x80001, {1, "DirectInput8インスタンスの作成に失敗しました。"}},
        {0x80002, {1, "キーボードデバイスの作成に失敗しました。"}},
        {0x80003, {1, "キーボードデバイスのフォーマット設定に失敗しました。"}},
        {0x80004, {1, "キーボードデバイスの協調モード設定に失敗しました。"}},
        {0x80005, {2, "ジョイスティックデバイスを取得できませんでした。"}},
        {0x80007, {1, "ジョイスティックデバイスにフォーマット設定に失敗しました。"}},
        {0x80008, {1, "ジョイスティックデバイスの協調モードの設定に失敗しました。"}},
        {0x80009, {1, "ジョイスティックデバイスのプロパティの設定に失敗しました。"}},
        {0x8000D, {3, "ジョイスティックデバイス[%d]は確保されていません。"}},
        {0x80101, {3, "DirectInput8インスタンスの作成に成功しました。"}},
        {0x80102, {3, "キーボードデバイスの作成に成功しました。"}},
        {0x80103, {3, "キーボードデバイスのフォーマット設定に成功しました。"}},
        {0x80104, {3, "キーボードデバイスの協調モード設定に成功しました。"}},
        {0x80105, {3, "ジョイスティックデバイスの接続数：%d"}},
        {0x80106, {3, "ジョイスティックデバイス[%d]の設定を開始します。"}},
        {0x80107, {3, "ジョイスティックデバイス[%d]にフォーマット設定をしました。"}},
        {0x80108, {3, "ジョイスティックデバイス[%d]の協調モードを設定しました。"}},
        {0x80109, {3, "ジョイスティックデバイス[%d]のプロパティを設定しました。"}},
        {0x8010A, {3, "キーボードデバイスを解放しました。"}},
        {0x8010B, {3, "ジョイスティックデバイス[%d]を解放しました。"}},
        {0x8010C, {3, "DirectInput8インスタンスの解放に成功しました。"}},
    };
    const Row& row = rows.at(code);
    std::string message = row.message;
    if (const auto at = message.find("%d"); at != std::string::npos)
        message.replace(at, 2, std::to_string(argument));
    char suffix[32] = "";
    if (row.severity == 1) std::snprintf(suffix, sizeof(suffix), "ErrorCode[%08X]", code);
    if (row.severity == 2) std::snprintf(suffix, sizeof(suffix), "WarningCode[%08X]", code);
    return context + message + suffix;
}

inline std::string Init(uint32_t code, int argument = 0) {
    return Report(kInitialize, code, argument);
}
inline std::string Rel(uint32_t code, int argument = 0) { return Report(kRelease, code, argument); }

/// The reports of a successful set-up of joypad `joypad`.
inline std::vector<std::string> JoypadSetup(int joypad) {
    return {Init(LogCodeJoypadSetupStarted, joypad), Init(LogCodeJoypadFormatSet, joypad),
            Init(LogCodeJoypadCooperationSet, joypad), Init(LogCodeJoypadPropertiesSet, joypad)};
}

/// The reports up to the joypad count, for a set-up that got that far.
inline std::vector<std::string> KeyboardSetup() {
    return {Init(LogCodeDirectInputCreated), Init(LogCodeKeyboardCreated),
            Init(LogCodeKeyboardFormatSet), Init(LogCodeKeyboardCooperationSet)};
}

inline std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace sorvane::testing

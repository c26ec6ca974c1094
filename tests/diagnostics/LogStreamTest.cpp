// The log stream: records reach the file as lines only while it is open.
#include "diagnostics/WriteLog.h"

#include "platform/codepage/Codepage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LogStream : public testing::Test {
protected:
    void SetUp() override {
        path_ = testing::TempDir() + "diagnostics_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
        std::remove(path_.c_str());
    }
    void TearDown() override {
        CloseLogStream();
        std::remove(path_.c_str());
    }
    std::string path_;
};

TEST_F(LogStream, ClosedStreamWritesNothing) {
    CloseLogStream();  // harmless when nothing is open
    ASSERT_FALSE(IsLogStreamOpen());
    const int32_t count = 2;
    WriteLog(0x80105, "COrunInput::Initialize();", &count);
    WriteLog(0x80006, nullptr, nullptr);

    // A stream that was open and closed again receives nothing more.
    ASSERT_TRUE(OpenLogStream(path_.c_str()));
    WriteLog(0x8010A, nullptr, nullptr);
    CloseLogStream();
    CloseLogStream();
    EXPECT_FALSE(IsLogStreamOpen());
    const std::string before = ReadFile(path_);
    WriteLog(0x80003, "COrunInput::Initialize();", nullptr);
    EXPECT_EQ(ReadFile(path_), before);
}

// Every line break in the file is one line feed byte, on Windows too: a log
// has the same bytes on every platform.
TEST_F(LogStream, EachRecordIsOneLine) {
    ASSERT_TRUE(OpenLogStream(path_.c_str()));
    EXPECT_TRUE(IsLogStreamOpen());
    const int32_t count = 1;
    WriteLog(0x80003, "COrunInput::Initialize();", nullptr);
    WriteLog(0x80105, "COrunInput::Initialize();", &count);
    WriteLog(0x80006, "COrunInput::Release()", nullptr);
    CloseLogStream();

    EXPECT_EQ(sorvane::codepage::Cp932ToUtf8(ReadFile(path_)),
              "COrunInput::Initialize();"
              "キーボードデバイスのフォーマット設定に失敗しました。ErrorCode[00080003]\n"
              "COrunInput::Initialize();ジョイスティックデバイスの接続数：1\n"
              "存在しないエラーコードです。\nライブラリの開発元に連絡して下さい。\nErrorCode["
              "00080006]\n");
}

TEST_F(LogStream, OpeningTruncatesAndReplaces) {
    { std::ofstream(path_) << "old contents\n"; }
    ASSERT_TRUE(OpenLogStream(path_.c_str()));
    WriteLog(0x8010C, nullptr, nullptr);

    // Opening another file closes this one first, with its record kept.
    const std::string second = path_ + ".2";
    ASSERT_TRUE(OpenLogStream(second.c_str()));
    WriteLog(0x8010A, nullptr, nullptr);
    CloseLogStream();

    EXPECT_EQ(sorvane::codepage::Cp932ToUtf8(ReadFile(path_)),
              "DirectInput8インスタンスの解放に成功しました。\n");
    EXPECT_EQ(sorvane::codepage::Cp932ToUtf8(ReadFile(second)),
              "キーボードデバイスを解放しました。\n");
    std::remove(second.c_str());
}

TEST_F(LogStream, Utf8StreamGetsReadableText) {
    ASSERT_TRUE(OpenLogStream(path_.c_str(), LogStreamEncoding::Utf8));
    const int32_t count = 2;
    WriteLog(0x80105, "COrunInput::Initialize();", &count);
    WriteLog(0x80006, "COrunInput::Release()", nullptr);
    // A text argument that is not CP932 loses only its own byte.
    const char notCp932[] = {'a', '\xFF', 'b', '\0'};
    WriteLog(0x30100, nullptr, notCp932);
    CloseLogStream();

    EXPECT_EQ(ReadFile(path_),
              "COrunInput::Initialize();ジョイスティックデバイスの接続数：2\n"
              "存在しないエラーコードです。\n"
              "ライブラリの開発元に連絡して下さい。\n"
              "ErrorCode[00080006]\n"
              "画像ファイル[a\uFFFDb]の読込に成功しました。\n");
}

TEST_F(LogStream, EncodingBelongsToTheOpening) {
    ASSERT_TRUE(OpenLogStream(path_.c_str(), LogStreamEncoding::Utf8));
    ASSERT_TRUE(OpenLogStream(path_.c_str()));  // reopened without asking for UTF-8
    WriteLog(0x8010A, nullptr, nullptr);
    CloseLogStream();

    EXPECT_EQ(ReadFile(path_),
              sorvane::codepage::Utf8ToCp932("キーボードデバイスを解放しました。\n"));
}

TEST_F(LogStream, FailedOpenLeavesItClosed) {
    ASSERT_TRUE(OpenLogStream(path_.c_str()));
    EXPECT_FALSE(OpenLogStream((testing::TempDir() + "no-such-dir/x/log").c_str()));
    EXPECT_FALSE(IsLogStreamOpen());
    EXPECT_FALSE(OpenLogStream(nullptr));
    EXPECT_FALSE(IsLogStreamOpen());
    WriteLog(0x80003, nullptr, nullptr);  // must not crash with nothing open
}

// A log on a full disk: the first record that cannot be written is told to
// the program once per opening, in either encoding; a log that takes its
// records tells nothing.
TEST_F(LogStream, FailedWriteIsToldOncePerOpening) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no device that is always full";
#else
    std::vector<int> told;
    const LogWriteFailureHandler previous =
        SetLogWriteFailureHandler([&told](int error) { told.push_back(error); });
    for (const LogStreamEncoding encoding : {LogStreamEncoding::Cp932, LogStreamEncoding::Utf8}) {
        told.clear();
        ASSERT_TRUE(OpenLogStream("/dev/full", encoding));
        WriteLog(0x80003, "COrunInput::Initialize();", nullptr);
        WriteLog(0x8010A, nullptr, nullptr);
        WriteLog(0x80006, nullptr, nullptr);
        EXPECT_EQ(told, std::vector<int>{ENOSPC});

        ASSERT_TRUE(OpenLogStream("/dev/full", encoding));
        WriteLog(0x8010A, nullptr, nullptr);
        EXPECT_EQ(told, (std::vector<int>{ENOSPC, ENOSPC})) << "a new opening is told again";

        ASSERT_TRUE(OpenLogStream(path_.c_str(), encoding));
        WriteLog(0x8010A, nullptr, nullptr);
        CloseLogStream();
        EXPECT_EQ(told.size(), 2u);
        EXPECT_FALSE(ReadFile(path_).empty());
    }
    SetLogWriteFailureHandler(previous);

    // Without a handler a failed write goes unsaid, and nothing breaks.
    ASSERT_TRUE(OpenLogStream("/dev/full"));
    WriteLog(0x8010A, nullptr, nullptr);
    EXPECT_TRUE(IsLogStreamOpen());
#endif
}

}  // namespace

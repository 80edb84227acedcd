// The viewer's side of the pipe from the game: requests arriving in pieces,
// the end of the stream, a damaged stream and a descriptor that cannot be read.

#include "help/viewer/RequestReader.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <vector>

namespace slidora::help {
namespace {

using End = RequestReader::End;

constexpr int kPatienceMs = 5000;  // a bound for a slow shared machine, not a speed goal

class Reader : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0); }
    void TearDown() override {
        for (const int fd : ends)
            if (fd >= 0) ::close(fd);
    }

    void Send(const QByteArray& bytes) {
        ASSERT_EQ(::write(ends[1], bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    }
    void CloseWriteEnd() {
        ::close(ends[1]);
        ends[1] = -1;
    }
    // Runs the event loop until `count` requests have come, or the stream ended.
    void Await(std::size_t count) {
        for (int waited = 0; waited < kPatienceMs && taken.size() < count && endings.empty(); waited += 10)
            QTest::qWait(10);
    }
    void AwaitEnd() {
        for (int waited = 0; waited < kPatienceMs && endings.empty(); waited += 10) QTest::qWait(10);
    }

    std::array<int, 2> ends{-1, -1};
    std::vector<HelpRequest> taken;
    std::vector<End> endings;
    std::optional<RequestReader> reader;

    void StartReading() {
        reader.emplace(
            ends[0], [this](const HelpRequest& request) { taken.push_back(request); },
            [this](End end) { endings.push_back(end); });
    }
};

TEST_F(Reader, TakesRequestsThatArriveInPiecesAndStopsOnceAtTheEnd) {
    StartReading();
    // Frames larger than one read, so a request is put together from several.
    const std::vector<HelpRequest> sent = {
        {"/games/Slidora.HLP", HELP_CONTEXT, 10u},
        {"/games/Slidora.HLP", HELP_COMMAND, std::string(kMaxHelpDataBytes, 'a')},
        {"/games/Slidora.HLP>HlpWnd02", HELP_COMMAND, std::string(kMaxHelpDataBytes, 'b')},
        {"", HELP_QUIT, std::string(5, '\0')},
    };
    QByteArray stream;
    for (const auto& request : sent) stream += EncodeHelpRequest(request);

    const qsizetype half = EncodeHelpRequest(sent[0]).size() / 2;
    Send(stream.left(half));
    QTest::qWait(50);
    EXPECT_TRUE(taken.empty()) << "half a request was taken";
    Send(stream.mid(half));
    Await(sent.size());
    EXPECT_EQ(taken, sent);
    EXPECT_TRUE(endings.empty());
    EXPECT_TRUE(reader->Reading());

    CloseWriteEnd();
    AwaitEnd();
    QTest::qWait(50);  // an ended pipe stays readable: it must not be reported again
    EXPECT_EQ(endings, std::vector<End>{End::Closed});
    EXPECT_FALSE(reader->Reading());
    EXPECT_EQ(taken, sent);
}

TEST_F(Reader, ADamagedStreamEndsReadingAfterTheRequestsBeforeIt) {
    StartReading();
    const HelpRequest good{"/games/Slidora.HLP", HELP_CONTEXT, 20u};
    Send(EncodeHelpRequest(good) + QByteArray::fromHex("00000010") + QByteArray(16, 'x'));
    AwaitEnd();
    EXPECT_EQ(endings, std::vector<End>{End::Damaged});
    EXPECT_EQ(taken, std::vector<HelpRequest>{good});

    Send(EncodeHelpRequest(good));
    QTest::qWait(50);
    EXPECT_EQ(taken.size(), 1u) << "a request was read after the damage";
    EXPECT_FALSE(reader->Reading());
}

TEST_F(Reader, ADescriptorThatCannotBeReadEndsAtOnce) {
    ::close(ends[0]);
    StartReading();  // ends[0] is now no open descriptor
    ends[0] = -1;
    EXPECT_EQ(endings, std::vector<End>{End::Closed});
    EXPECT_FALSE(reader->Reading());
}

}  // namespace
}  // namespace slidora::help

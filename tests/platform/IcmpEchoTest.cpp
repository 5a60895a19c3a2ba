/*
 * Pings the loopback address through TIcmpEcho and checks the status Ping returns, the replies
 * passed to OnReply, the kind of socket used and the time taken. Every test goes through RunPing,
 * which builds a fresh object, records each handler call and times the one Ping call. Some runs
 * are wrapped in testsupport::InPrivateNetwork so that a datagram socket, a raw socket or an
 * unanswered address can each be forced. Host strings that do not parse must fail at once.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <linux/capability.h>
#include <string>

#include "Capabilities.h"
#include "PrivateNetwork.h"
#include "platform/IcmpEcho.h"

namespace {

// The converter's payload: "1234567890" repeated, cut after 89 characters.
QByteArray Payload()
{
    // Ten digits repeated nine times give 90 characters, and left(89) keeps 89; with the 8-byte
    // echo header a full reply is 8 + 89 = 97 bytes, as LoopbackAnswers expects.
    return QByteArray("1234567890").repeated(9).left(89);
}

struct PingRun {
    TReplyStatus result;
    std::vector<TReplyStatus> replies;
    bool datagram = false;
    qint64 elapsed = 0;
};

PingRun RunPing(const QString& host, int timeout, Word seq = 0)
{
    PingRun run;
    TIcmpEcho ping;
    ping.Host = host;
    ping.ReceiveTimeout = timeout;
    // The handler captures ping and run by reference, so it is only valid while RunPing has not
    // yet returned.
    ping.OnReply = [&](TObject* sender, const TReplyStatus& st) {
        EXPECT_EQ(sender, &ping);
        run.replies.push_back(st);
    };
    QElapsedTimer t;
    t.start();
    run.result = ping.Ping(Payload(), seq);
    run.elapsed = t.elapsed();
    run.datagram = ping.UsedDatagramSocket();
    return run;
}

TEST(IcmpEchoTest, LoopbackAnswers)
{
    const PingRun run = RunPing(QStringLiteral("127.0.0.1"), 400, 7);
    // A machine with no usable ICMP socket reports rsError rather than a timeout, and the test is
    // skipped instead of failed.
    if (run.result.ReplyStatusType == rsError)
        GTEST_SKIP() << "no ICMP socket on this machine: " << run.result.Msg.toStdString();
    EXPECT_EQ(run.result.ReplyStatusType, rsEcho);
    EXPECT_EQ(run.result.BytesReceived, 8 + 89);
    EXPECT_EQ(run.result.FromIpAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(run.result.SequenceId, 7);
    EXPECT_LT(run.elapsed, 400);
    ASSERT_EQ(run.replies.size(), 1u);
    EXPECT_EQ(run.replies[0].BytesReceived, run.result.BytesReceived);
}

TEST(IcmpEchoTest, BothSocketKindsAndTheSilentHost)
{
    PingRun datagram, raw, silent;
    std::string why;
    // The three option pairs are expected to give, in order, a datagram socket, a raw socket and a
    // host that never answers; only the first run decides whether namespaces are available at all.
    if (!testsupport::InPrivateNetwork({false, true}, [&] { datagram = RunPing("127.0.0.1", 400); }, why))
        GTEST_SKIP() << "no private network namespace on this machine: " << why;
    ASSERT_TRUE(testsupport::InPrivateNetwork({false, false}, [&] { raw = RunPing("127.0.0.1", 400); }, why)) << why;
    ASSERT_TRUE(testsupport::InPrivateNetwork({true, true}, [&] { silent = RunPing("127.0.0.1", 300); }, why)) << why;

    EXPECT_TRUE(datagram.datagram);
    EXPECT_EQ(datagram.result.ReplyStatusType, rsEcho);
    EXPECT_GT(datagram.result.BytesReceived, 0);
    if (raw.result.ReplyStatusType != rsError) { // raw sockets need privilege
        EXPECT_FALSE(raw.datagram);
        EXPECT_EQ(raw.result.ReplyStatusType, rsEcho);
        EXPECT_GT(raw.result.BytesReceived, 0);
    }

    // Nobody answers: a time-out, reported to the handler with no bytes.
    EXPECT_EQ(silent.result.ReplyStatusType, rsTimeOut);
    EXPECT_EQ(silent.result.BytesReceived, 0);
    ASSERT_EQ(silent.replies.size(), 1u);
    EXPECT_EQ(silent.replies[0].BytesReceived, 0);
    // The lower bound sits 5 ms under the 300 ms timeout to allow for timer rounding; the upper
    // bound only rules out a wait far past it.
    EXPECT_GE(silent.elapsed, 295);
    EXPECT_LT(silent.elapsed, 1500);
}

TEST(IcmpEchoTest, ASystemThatRefusesEchoSaysWhyAndHowToAllowIt)
{
    // No unprivileged datagram socket, and no privilege for a raw one.
    PingRun run;
    std::string why, capWhy;
    bool dropped = false;
    // Capabilities are dropped inside a namespace that forbids datagram sockets, so neither kind
    // of ICMP socket can be opened; dropped records whether WithoutCapabilities managed to run the
    // ping.
    if (!testsupport::InPrivateNetwork({.AllowDatagram = false}, [&] {
            dropped = testsupport::WithoutCapabilities({CAP_NET_RAW}, [&] { run = RunPing("127.0.0.1", 400); }, capWhy);
        }, why))
        GTEST_SKIP() << "no private network namespace on this machine: " << why;
    ASSERT_TRUE(dropped) << capWhy;
    EXPECT_EQ(run.result.ReplyStatusType, rsNotSent);
    EXPECT_TRUE(run.result.Msg.contains(QStringLiteral("Permission denied"))) << run.result.Msg.toStdString();
    EXPECT_TRUE(run.result.Msg.contains(QStringLiteral("net.ipv4.ping_group_range")));
    // The remedy names this very program file, ready to be typed.
    EXPECT_TRUE(run.result.Msg.endsWith(QStringLiteral("setcap cap_net_raw+ep ") + QCoreApplication::applicationFilePath()))
        << run.result.Msg.toStdString();
    EXPECT_TRUE(run.replies.empty());
    // The refusal comes before anything is sent, so neither the handler nor the timeout is
    // reached.
    EXPECT_LT(run.elapsed, 200);
}

TEST(IcmpEchoTest, HostsThatCannotBeResolvedAreErrors)
{
    // Each host is malformed in its own way: a trailing dot, nothing at all, an octet above 255,
    // three parts, five parts, a leading space and a space inside; each must be rejected without
    // waiting out the timeout.
    for (const char* host : {"192.168.2.", "", "256.1.1.1", "10.0.0", "1.2.3.4.5", " 10.0.0.1", "a b"}) {
        const PingRun run = RunPing(QString::fromLatin1(host), 400);
        EXPECT_EQ(run.result.ReplyStatusType, rsError) << host;
        EXPECT_TRUE(run.result.Msg.contains(QStringLiteral("cannot be resolved"))) << host;
        EXPECT_TRUE(run.replies.empty()) << host;
        EXPECT_LT(run.elapsed, 200) << host;
    }
}

} // namespace

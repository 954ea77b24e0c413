/*
 * Checks a 3000-byte ring buffer through the results of its put and take calls and the byte count
 * it reports. Fixed cases cover the edges: an exact fit, a refusal, a block that crosses the end
 * of the storage, and reads from an empty or nearly empty ring. A long pseudo-random run then
 * compares the ring with a std::deque that receives the same bytes. Each test builds its own ring,
 * so no contents pass between them.
 */
#include "samplering.h"

#include <QRandomGenerator>
#include <QtTest>

#include <deque>
#include <vector>

using oqtx::SampleRing;

namespace {
// The values wrap at 256, so counting(4, 254) gives 254, 255, 0, 1.
std::vector<uint8_t> counting(std::size_t n, uint8_t first)
{
    std::vector<uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(first + i);
    return bytes;
}

// Fills the ring with n bytes in blocks of at most 60.
void fill(SampleRing &ring, std::size_t n)
{
    // Every block starts again at 0, so the contents repeat every 60 bytes; 2950 becomes 49 full
    // blocks and one of 10.
    const auto bytes = counting(60, 0);
    while (n > 0) {
        const std::size_t block = std::min<std::size_t>(n, 60);
        QCOMPARE(ring.put(bytes.data(), block), SampleRing::Stored);
        n -= block;
    }
}
} // namespace

class TstSampleRing : public QObject
{
    Q_OBJECT

private slots:
    void refusesWhatDoesNotFit_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("expected");
        QTest::newRow("2950 + 60 has no room") << 2950 << 60 << int(SampleRing::NoRoom);
        QTest::newRow("2940 + 60 fits exactly") << 2940 << 60 << int(SampleRing::Stored);
        QTest::newRow("full refuses any block") << 3000 << 3 << int(SampleRing::Full);
        QTest::newRow("empty takes a block") << 0 << 60 << int(SampleRing::Stored);
    }
    void refusesWhatDoesNotFit()
    {
        QFETCH(int, stored);
        QFETCH(int, block);
        QFETCH(int, expected);
        auto ring = SampleRing::create();
        fill(*ring, std::size_t(stored));
        const auto bytes = counting(std::size_t(block), 7);
        QCOMPARE(int(ring->put(bytes.data(), std::size_t(block))), expected);
        std::size_t count = 0;
        QVERIFY(ring->fillCount(0, count));
        // A refused block must leave the count as it was: 2950 stays 2950 and is not topped up to
        // 3000 with part of the block.
        QCOMPARE(int(count), expected == SampleRing::Stored ? stored + block : stored);
    }

    void takingMakesRoom()
    {
        auto ring = SampleRing::create();
        fill(*ring, 2950);
        const auto block = counting(60, 1);
        QCOMPARE(ring->put(block.data(), 60), SampleRing::NoRoom);
        uint8_t out[60];
        std::size_t taken = 0;
        // Taking 60 leaves 2890, so the block that was just refused now fits and brings the count
        // back to 2950.
        QCOMPARE(ring->take(0, 60, out, taken), SampleRing::Taken);
        QCOMPARE(int(taken), 60);
        QCOMPARE(ring->put(block.data(), 60), SampleRing::Stored);
    }

    void blockWrapsAtTheEndInOrder()
    {
        auto ring = SampleRing::create();
        fill(*ring, 2970);
        std::vector<uint8_t> sink(3000);
        std::size_t taken = 0;
        // Storing and taking 2970 bytes leaves 30 before the end of the storage, so the next block
        // of 60 is split 30 and 30.
        QCOMPARE(ring->take(0, 2970, sink.data(), taken), SampleRing::Taken);
        QCOMPARE(int(taken), 2970);
        const auto block = counting(60, 100);
        QCOMPARE(ring->put(block.data(), 60), SampleRing::Stored);
        uint8_t out[60] = {};
        QCOMPARE(ring->take(0, 100, out, taken), SampleRing::Taken);
        QCOMPARE(int(taken), 60);
        QVERIFY2(std::equal(block.begin(), block.end(), out), "bytes across the wrap came back out of order");
    }

    void takeFromEmptyAndPartly()
    {
        auto ring = SampleRing::create();
        uint8_t out[16];
        // Starts nonzero so that the check below proves take() sets it to 0 on an empty ring.
        std::size_t taken = 5;
        QCOMPARE(ring->take(0, 6, out, taken), SampleRing::Empty);
        QCOMPARE(int(taken), 0);
        const auto nine = counting(9, 0);
        QCOMPARE(ring->put(nine.data(), 9), SampleRing::Stored);
        QCOMPARE(ring->take(0, 6, out, taken), SampleRing::Taken);
        QCOMPARE(int(taken), 6);
        std::size_t left = 0;
        QVERIFY(ring->fillCount(0, left));
        QCOMPARE(int(left), 3);
        QCOMPARE(ring->take(0, 6, out, taken), SampleRing::Taken);
        // The first take removed 0 to 5, so 6 comes next.
        QCOMPARE(out[0], uint8_t(6));
    }

    // Against a plain queue: nothing is overwritten, nothing comes twice.
    void neverLosesNorRepeats()
    {
        auto ring = SampleRing::create();
        std::deque<uint8_t> model;
        // The fixed seed gives the same steps on each run.
        QRandomGenerator random(1234);
        uint8_t next = 0;
        for (int step = 0; step < 20000; ++step) {
            if (random.bounded(2) == 0) {
                const std::size_t n = 3 * (1 + random.bounded(20));
                const auto block = counting(n, next);
                const auto result = ring->put(block.data(), n);
                if (result == SampleRing::Stored) {
                    model.insert(model.end(), block.begin(), block.end());
                    // Moves on only after a stored block, so the accepted bytes form one unbroken
                    // count modulo 256 and a lost or repeated byte shows as a mismatch.
                    next = uint8_t(next + n);
                } else {
                    QVERIFY2(model.size() + n > SampleRing::kSize, "a block that fits was refused");
                }
            } else {
                uint8_t out[SampleRing::kSize];
                std::size_t taken = 0;
                const std::size_t most = random.bounded(400);
                const auto result = ring->take(0, most, out, taken);
                // most can be 0, and even then Empty must be reported exactly when the queue is
                // empty.
                QCOMPARE(result == SampleRing::Empty, model.empty());
                for (std::size_t i = 0; i < taken; ++i) {
                    QCOMPARE(out[i], model.front());
                    model.pop_front();
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstSampleRing)
#include "tst_samplering.moc"

/*
 * Tests ByteCursor's reads, which return the number of bytes moved and stop at the end, and
 * readChecked, which throws instead.
 */
#include "formats/ByteCursor.h"

#include <gtest/gtest.h>

namespace qelt {
namespace {

TEST(ByteCursor, ReadsLittleEndianNumbers) {
    // Little-endian: 34 12 reads as 0x1234. The last eight bytes are the IEEE 754 double 1.0.
    const char bytes[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0, 0, (char)0xF0, 0x3F};
    ByteCursor c(QByteArrayView(bytes, sizeof bytes));
    uint16_t a = 0;
    uint32_t b = 0;
    double d = 0;
    EXPECT_EQ(c.read(a), 2);
    EXPECT_EQ(c.read(b), 4);
    EXPECT_EQ(c.read(d), 8);
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, 0x12345678u);
    EXPECT_EQ(d, 1.0);
    EXPECT_TRUE(c.atEnd());
}

TEST(ByteCursor, ShortReadReplacesOnlyTheLowBytesAndEndLeavesTheField) {
    const char bytes[] = {0x11, 0x22};
    ByteCursor c(QByteArrayView(bytes, sizeof bytes));
    int32_t v = int32_t(0xAABBCCDD);
    EXPECT_EQ(c.read(v), 2);
    // The two bytes 11 22 replace only the low half of 0xAABBCCDD.
    EXPECT_EQ(uint32_t(v), 0xAABB2211u);
    int32_t w = 77;
    EXPECT_EQ(c.read(w), 0); // at the end: nothing transferred, field unchanged
    EXPECT_EQ(w, 77);
    EXPECT_THROW(c.readChecked(w), JwIoError);
}

TEST(ByteCursor, SkipAndTakeStopAtTheEnd) {
    const char bytes[] = {1, 2, 3, 4, 5};
    ByteCursor c(QByteArrayView(bytes, sizeof bytes));
    EXPECT_EQ(c.skip(2), 2);
    EXPECT_EQ(c.take(10).size(), 3);
    // A negative skip moves nothing and returns 0.
    EXPECT_EQ(c.skip(-4), 0);
    EXPECT_EQ(c.skip(1), 0);
    EXPECT_EQ(c.remaining(), 0);
}

} // namespace
} // namespace qelt

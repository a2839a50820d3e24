// The game-wide generator: a pinned sequence per seed and the ranges of its draws.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

// Recorded once; any change of engine, seeding or bounded draw shows up here on every compiler.
TEST(Random, FixedSeedsGiveTheRecordedSequences) {
    struct Case {
        unsigned seed;
        std::vector<int> ranges;    // range(0, 100), first eight
        std::vector<float> values;  // value(), the next four
    };
    const Case cases[] = {
        {1, {51, 58, 39, 5, 28, 62, 53, 17}, {0.869809389f, 0.289406687f, 0.642110646f, 0.863539219f}},
        {42, {80, 69, 73, 18, 73, 69, 83, 17}, {0.8334921f, 0.88270396f, 0.0497167744f, 0.602492809f}},
    };
    for (const Case& c : cases) {
        eng::Random r(c.seed);
        for (int expected : c.ranges) EXPECT_EQ(r.range(0, 100), expected) << "seed " << c.seed;
        for (float expected : c.values) EXPECT_FLOAT_EQ(r.value(), expected) << "seed " << c.seed;
    }
    // Reseeding restarts the sequence.
    eng::Random r(7);
    int first = r.range(0, 1000);
    r.range(0, 1000);
    r.setSeed(7);
    EXPECT_EQ(r.range(0, 1000), first);

    // A generator given another's state draws what the other draws next.
    eng::Random a(99), b(1);
    for (int i = 0; i < 5; ++i) a.range(0, 10);
    b.setState(a.state());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(b.range(0, 1000), a.range(0, 1000));
    EXPECT_EQ(a.state(), b.state());
}

TEST(Random, DrawsStayInTheirRanges) {
    eng::Random r(1234);
    struct Span {
        int a, b;
    };
    for (Span s : {Span{0, 3}, Span{-5, 5}, Span{1, 32}, Span{0, 1}, Span{-2147483647 - 1, 2147483647}}) {
        bool sawLow = false, sawHigh = false;
        for (int i = 0; i < 4000; ++i) {
            int v = r.range(s.a, s.b);
            ASSERT_GE(v, s.a);
            ASSERT_LT(v, s.b);
            sawLow = sawLow || v == s.a;
            sawHigh = sawHigh || v == s.b - 1;
        }
        if (static_cast<long long>(s.b) - s.a <= 32) {
            EXPECT_TRUE(sawLow && sawHigh) << s.a << ".." << s.b << " reaches both ends";
        }
    }
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

// The colour table against colour-vision deficiencies: every pair of colours, and every colour
// against the floor and the white of crossed cells, stays apart (CIEDE2000) for normal vision
// and under simulated protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes
// 2009, severity 1, applied to linear sRGB). The shape symbols remain the cue that never fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "scenes/SceneSettings.h"

namespace {
using Mat3 = std::array<std::array<double, 3>, 3>;
// Linear-light channels, with no sRGB curve on them: what SimulateLinear returns and ToLab
// expects. Passing display values straight to ToLab would give wrong distances.
struct Rgb {
    double r, g, b;
};
struct Lab {
    double L, a, b;
};

// Each row gives one output channel as weights of the input's r, g and b. The rows sum to 1 within
// rounding, so white and greys keep their colour under each simulation. The identity sends normal
// vision through the same steps.
const std::pair<const char*, Mat3> kSimulations[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

// Undoes the sRGB curve, since the matrices and the XYZ weights hold for linear light: 0.5 becomes
// about 0.214.
double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb SimulateLinear(const Color& c, const Mat3& m) {
    double l[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double o[3];
    // The matrices can leave the 0 to 1 range, so the result is clamped to what a screen can show:
    // pure red under tritanopia gives 1.2555 and -0.0784 for r and g, kept as 1 and 0.
    for (int i = 0; i < 3; ++i)
        o[i] = std::clamp(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2], 0.0, 1.0);
    return {o[0], o[1], o[2]};
}

Lab ToLab(Rgb lin) {
    double X = 0.4124 * lin.r + 0.3576 * lin.g + 0.1805 * lin.b;
    double Y = 0.2126 * lin.r + 0.7152 * lin.g + 0.0722 * lin.b;
    double Z = 0.0193 * lin.r + 0.1192 * lin.g + 0.9505 * lin.b;
    // Near black the cube root is too steep, so a straight line replaces it; the two meet at t =
    // 216/24389. Black gives 16/116 on all three axes, hence L, a and b of 0.
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    // Dividing by the D65 white makes white come out at L 100 with a and b close to 0.
    double fx = f(X / 0.95047), fy = f(Y), fz = f(Z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Deg(double r) {
    return r * 180 / M_PI;
}
double Rad(double d) {
    return d * M_PI / 180;
}

double Ciede2000(Lab p, Lab q) {
    double C1 = std::hypot(p.a, p.b), C2 = std::hypot(q.a, q.b), Cb = (C1 + C2) / 2;
    // Stretches the a axis for dull colours: G is 0.5 at zero chroma and falls towards 0 as the
    // mean chroma passes 25.
    double G = 0.5 * (1 - std::sqrt(std::pow(Cb, 7) / (std::pow(Cb, 7) + std::pow(25.0, 7))));
    double a1 = (1 + G) * p.a, a2 = (1 + G) * q.a;
    double C1p = std::hypot(a1, p.b), C2p = std::hypot(a2, q.b);
    // atan2 gives -180 to 180; adding 360 and taking the remainder brings hues into 0 to 360,
    // which the wrap tests below rely on.
    double h1 = std::fmod(Deg(std::atan2(p.b, a1)) + 360, 360),
           h2 = std::fmod(Deg(std::atan2(q.b, a2)) + 360, 360);
    double dL = q.L - p.L, dC = C2p - C1p, dh = 0;
    // A grey has no hue, so dh stays 0. Otherwise the short way round is taken: hues 350 and 10
    // give -340, then 20.
    if (C1p * C2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    double dH = 2 * std::sqrt(C1p * C2p) * std::sin(Rad(dh / 2));
    double Lb = (p.L + q.L) / 2, Cbp = (C1p + C2p) / 2, hb = h1 + h2;
    if (C1p * C2p != 0) {
        // The mean hue must lie on the short arc too: 350 and 10 average to 0, not 180. With a
        // grey, the plain sum above stands.
        if (std::abs(h1 - h2) <= 180)
            hb = (h1 + h2) / 2;
        else
            hb = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    double T = 1 - 0.17 * std::cos(Rad(hb - 30)) + 0.24 * std::cos(Rad(2 * hb)) +
               0.32 * std::cos(Rad(3 * hb + 6)) - 0.20 * std::cos(Rad(4 * hb - 63));
    double dTheta = 30 * std::exp(-std::pow((hb - 275) / 25, 2));
    // RC and dTheta feed RT, which couples the chroma and hue differences; it matters mainly for
    // strong blues, around hue 275.
    double RC = 2 * std::sqrt(std::pow(Cbp, 7) / (std::pow(Cbp, 7) + std::pow(25.0, 7)));
    double SL = 1 + 0.015 * std::pow(Lb - 50, 2) / std::sqrt(20 + std::pow(Lb - 50, 2));
    double SC = 1 + 0.045 * Cbp, SH = 1 + 0.015 * Cbp * T, RT = -std::sin(Rad(2 * dTheta)) * RC;
    return std::sqrt(std::pow(dL / SL, 2) + std::pow(dC / SC, 2) + std::pow(dH / SH, 2) +
                     RT * (dC / SC) * (dH / SH));
}

GameSceneSettings Settings() {
    auto load = LoadGameSceneSettings(std::string(GRIDGLOW_ASSETS) + "/scenes/game.json");
    // ASSERT_TRUE can't be used in a function that returns a value, so a failed load is recorded
    // here and the caller goes on with default settings.
    EXPECT_TRUE(load.Ok()) << load.Error();
    return load ? load.Value() : GameSceneSettings{};
}
} // namespace

// Known values from Sharma, Wu and Dalal's CIEDE2000 test data.
TEST(ColorVision, Ciede2000MatchesPublishedPairs) {
    EXPECT_NEAR(Ciede2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(Ciede2000({50, -1.3802, -84.2814}, {50, 0, -82.7485}), 1.0000, 1e-4);
    EXPECT_NEAR(Ciede2000({60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}), 1.2644,
                1e-4);
    EXPECT_NEAR(Ciede2000({22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}), 2.0373,
                1e-4);
}

TEST(ColorVision, PerColourTablesAgree) {
    GameSceneSettings s = Settings();
    ASSERT_EQ(s.colors.size(), 8u);
    // The distance test below measures only `colors`; these equalities carry its result over to
    // the other three tables.
    EXPECT_EQ(s.playerColors, s.colors);
    EXPECT_EQ(s.lineColors, s.colors);
    EXPECT_EQ(s.selectedColors, s.colors);
}

TEST(ColorVision, ColoursStayApartUnderEveryDeficiency) {
    constexpr double kMinPair = 10.0;       // between two pieces' colours
    constexpr double kMinBackground = 10.0; // against the floor and the white of crossed cells
    GameSceneSettings s = Settings();
    const Color white = Color::White();
    for (auto& [name, m] : kSimulations) {
        std::vector<Lab> lab;
        for (const Color& c : s.colors)
            lab.push_back(ToLab(SimulateLinear(c, m)));
        const Lab floor = ToLab(SimulateLinear(s.floorColor, m)),
                  cell = ToLab(SimulateLinear(white, m));
        double worstPair = 1e9, worstGround = 1e9;
        for (size_t i = 0; i < lab.size(); ++i) {
            // Starting at i + 1 takes each pair once and never a colour with itself: 28 pairs for
            // eight colours.
            for (size_t j = i + 1; j < lab.size(); ++j) {
                double d = Ciede2000(lab[i], lab[j]);
                worstPair = std::min(worstPair, d);
                EXPECT_GE(d, kMinPair) << name << ": colours " << i << " and " << j;
            }
            for (const Lab& g : {floor, cell}) {
                double d = Ciede2000(lab[i], g);
                worstGround = std::min(worstGround, d);
                EXPECT_GE(d, kMinBackground)
                    << name << ": colour " << i << " against floor or white";
            }
        }
        // Printed on passing runs as well, so the margin left above the two minimums can be read
        // when a colour is changed.
        std::printf("%-13s closest pair dE00 %.1f, closest to floor/white %.1f\n", name, worstPair,
                    worstGround);
    }
}

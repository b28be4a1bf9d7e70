// Matrix and vector helpers against values worked out by hand: rotation direction,
// application order, look-at, depth 0 at the near plane and 1 at the far plane, inverse.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math3d.h"

namespace {

constexpr float kHalfPi = 1.5707963f;
constexpr float kEps = 1e-5f;

void ExpectVec(const Vec3& v, float x, float y, float z, float eps = kEps) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

struct RotationCase {
    const char* name;
    Matrix (*rotation)(float);
    Vec3 in;
    Vec3 out;  // after a quarter turn
};

TEST(Math3d, QuarterTurnsFollowTheRowVectorConvention) {
    // Row vectors: RotationX turns +y toward +z, RotationY turns +x toward -z and RotationZ
    // turns +x toward +y.
    const RotationCase cases[] = {
        {"x", MatrixRotationX, {0, 1, 0}, {0, 0, 1}},
        {"x", MatrixRotationX, {0, 0, 1}, {0, -1, 0}},
        {"y", MatrixRotationY, {1, 0, 0}, {0, 0, -1}},
        {"y", MatrixRotationY, {0, 0, 1}, {1, 0, 0}},
        {"z", MatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
        {"z", MatrixRotationZ, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVec(Vec3TransformCoord(c.in, c.rotation(kHalfPi)), c.out.x, c.out.y, c.out.z);
    }
    Matrix rx = MatrixRotationX(0.3f);
    EXPECT_FLOAT_EQ(rx.m[1][2], std::sin(0.3f));
    EXPECT_FLOAT_EQ(rx.m[2][1], -std::sin(0.3f));
}

TEST(Math3d, MultiplyAppliesTheLeftMatrixFirst) {
    Matrix m = MatrixMultiply(MatrixTranslation(1, 0, 0), MatrixRotationZ(kHalfPi));
    ExpectVec(Vec3TransformCoord({0, 0, 0}, m), 0, 1, 0);
    Matrix n = MatrixMultiply(MatrixRotationZ(kHalfPi), MatrixTranslation(1, 0, 0));
    ExpectVec(Vec3TransformCoord({0, 0, 0}, n), 1, 0, 0);
    Matrix s = MatrixMultiply(MatrixScaling(2, 3, 4), MatrixTranslation(1, 1, 1));
    ExpectVec(Vec3TransformCoord({1, 1, 1}, s), 3, 4, 5);
}

TEST(Math3d, NormalsIgnoreTranslation) {
    Matrix m = MatrixMultiply(MatrixRotationY(kHalfPi), MatrixTranslation(5, 6, 7));
    ExpectVec(Vec3TransformNormal({1, 0, 0}, m), 0, 0, -1);
}

TEST(Math3d, LookAtRightHandedPutsTheTargetOnNegativeZ) {
    Matrix v = MatrixLookAtRH({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    ExpectVec(Vec3TransformCoord({0, 0, 0}, v), 0, 0, -10);
    ExpectVec(Vec3TransformCoord({1, 2, 0}, v), 1, 2, -10);
    // From +x toward the origin, a right-handed eye has -z on its right.
    Matrix side = MatrixLookAtRH({10, 0, 0}, {0, 0, 0}, {0, 1, 0});
    ExpectVec(Vec3TransformCoord({0, 0, -1}, side), 1, 0, -10);
    ExpectVec(Vec3TransformCoord({10, 0, 0}, side), 0, 0, 0);
}

TEST(Math3d, LookAtLeftHandedPutsTheTargetOnPositiveZ) {
    Matrix v = MatrixLookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    ExpectVec(Vec3TransformCoord({0, 0, 0}, v), 0, 0, 10);
    ExpectVec(Vec3TransformCoord({1, 2, 0}, v), 1, 2, 10);
    // From +x toward the origin, a left-handed eye has +z on its right.
    Matrix side = MatrixLookAtLH({10, 0, 0}, {0, 0, 0}, {0, 1, 0});
    ExpectVec(Vec3TransformCoord({0, 0, 1}, side), 1, 0, 10);
}

TEST(Math3d, PerspectiveMapsNearToDepthZeroAndFarToOne) {
    const float fov = 0.7853982f, aspect = 1.3333334f, zn = 1.0f, zf = 10000.0f;
    Matrix rh = MatrixPerspectiveFovRH(fov, aspect, zn, zf);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, -zn}, rh).z, 0.0f, kEps);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, -zf}, rh).z, 1.0f, kEps);
    Matrix lh = MatrixPerspectiveFovLH(fov, aspect, zn, zf);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, zn}, lh).z, 0.0f, kEps);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, zf}, lh).z, 1.0f, kEps);
    // The frustum's edges land on the clip square's edges: tan(pi/8) = 0.41421356.
    float t = 0.41421356f;
    ExpectVec(Vec3TransformCoord({aspect * t * 50, t * 50, 50}, lh), 1.0f, 1.0f,
              zf / (zf - zn) * (1 - zn / 50), 1e-4f);
    ExpectVec(Vec3TransformCoord({-aspect * t * 50, -t * 50, -50}, rh), -1.0f, -1.0f,
              zf / (zf - zn) * (1 - zn / 50), 1e-4f);
}

TEST(Math3d, InverseRoundTripsAndReportsTheDeterminant) {
    Matrix m = MatrixMultiply(MatrixMultiply(MatrixScaling(2, 3, 4), MatrixRotationY(0.7f)),
                              MatrixTranslation(10, -20, 30));
    Matrix inv;
    float det = 0;
    ASSERT_TRUE(MatrixInverse(&inv, &det, m));
    EXPECT_NEAR(det, 24.0f, 1e-3f);
    Matrix id = MatrixMultiply(m, inv);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    ExpectVec(Vec3TransformCoord(Vec3TransformCoord({1, 2, 3}, m), inv), 1, 2, 3, 1e-4f);

    // A view-projection product of the match camera inverts as well.
    Matrix vp = MatrixMultiply(MatrixLookAtLH({0, 300, -900}, {0, 0, 0}, {0, 1, 0}),
                               MatrixPerspectiveFovLH(0.7853982f, 1.3333334f, 1, 10000));
    ASSERT_TRUE(MatrixInverse(&inv, nullptr, vp));
    Vec3 back = Vec3TransformCoord(Vec3TransformCoord({120, 0, 400}, vp), inv);
    EXPECT_NEAR(back.x, 120, 0.05f);
    EXPECT_NEAR(back.y, 0, 0.05f);
    EXPECT_NEAR(back.z, 400, 0.25f);  // a float depth near 1 keeps about 0.1 unit at 1400
}

TEST(Math3d, SingularInverseFailsAndLeavesTheOutputAlone) {
    Matrix out = MatrixTranslation(7, 8, 9);
    float det = 5;
    EXPECT_FALSE(MatrixInverse(&out, &det, MatrixScaling(1, 0, 1)));
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(out.m[3][0], 7.0f);
    EXPECT_EQ(out.m[0][0], 1.0f);
}

TEST(Math3d, VectorHelpers) {
    ExpectVec(Vec3Normalize({3, 0, 4}), 0.6f, 0, 0.8f);
    ExpectVec(Vec3Normalize({0, 0, 0}), 0, 0, 0);
    ExpectVec(Vec3Cross({1, 0, 0}, {0, 1, 0}), 0, 0, 1);
    EXPECT_FLOAT_EQ(Vec3Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

}  // namespace

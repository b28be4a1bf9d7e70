// Matrix and vector helpers in the row-vector convention (v' = v * M), with the camera
// matrices of a renderer whose clip-space depth runs from 0 to 1.
#include "platform/math3d.h"

#include <cmath>

// Builds and combines 4x4 transforms and applies them to points and directions. Results come back
// by value and nothing is kept between calls; MatrixInverse alone writes through pointers and can
// fail. A caller chains object, view and projection matrices with MatrixMultiply, first step on
// the left, then hands the product to a transform helper. The two look-at builders derive their
// axes from the vector helpers and share one routine that lays them out, so left- and right-handed
// views differ just in the direction of z.
Matrix MatrixIdentity() {
    Matrix r{};
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
    return r;
}

// Each entry is a row of a times a column of b. The product is built in a local, so a caller may
// assign it back to either operand.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    return r;
}

bool MatrixInverse(Matrix* out, float* determinant, const Matrix& m) {
    // Cofactor expansion in double: the game inverts view-projection products whose
    // entries span several orders of magnitude (the far plane is 10000).
    double a[16];
    // Flattens row by row, so a[6] is m[1][2]. Working from this copy also lets out point at m
    // itself.
    for (int i = 0; i < 16; ++i) a[i] = m.m[i / 4][i % 4];
    double inv[16];
    // inv collects the adjugate: each entry is the signed 3x3 minor of the transposed position.
    // inv[4], at row 1 column 0, therefore leaves out row 0 and column 1 of the input.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
             a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
             a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
              a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
              a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first row of the input times the first column of the adjugate gives the determinant, so
    // it has to follow the cofactors.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Reported even when the inverse fails. A tiny nonzero value can round to 0 as a float, so the
    // return value is what tells whether out was filled.
    if (determinant) *determinant = (float)det;
    // The test is for exact zero, with no tolerance: a nearly singular matrix still gets an
    // inverse, with very large entries. Infinite or NaN input ends here too.
    if (det == 0.0 || !std::isfinite(det)) return false;
    double s = 1.0 / det;
    for (int i = 0; i < 16; ++i) out->m[i / 4][i % 4] = (float)(inv[i] * s);
    return true;
}

Matrix MatrixScaling(float x, float y, float z) {
    Matrix r{};
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    r.m[3][3] = 1.0f;
    return r;
}

// The offsets sit in the last row, which a point picks up through its w of 1 and a direction, with
// w 0, ignores.
Matrix MatrixTranslation(float x, float y, float z) {
    Matrix r = MatrixIdentity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

// The angle is in radians. A positive quarter turn takes +y to +z.
Matrix MatrixRotationX(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix r = MatrixIdentity();
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

// The sine signs are mirrored compared with X and Z: a positive quarter turn takes +z to +x, and
// +x to -z.
Matrix MatrixRotationY(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix r = MatrixIdentity();
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

// A positive quarter turn takes +x to +y.
Matrix MatrixRotationZ(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix r = MatrixIdentity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

namespace {

// The view matrix of an eye with the given axes: the axes form the columns, and the
// last row moves the eye to the origin.
Matrix ViewFromAxes(const Vec3& xa, const Vec3& ya, const Vec3& za, const Vec3& eye) {
    Matrix r{};
    r.m[0][0] = xa.x; r.m[0][1] = ya.x; r.m[0][2] = za.x;
    r.m[1][0] = xa.y; r.m[1][1] = ya.y; r.m[1][2] = za.y;
    r.m[2][0] = xa.z; r.m[2][1] = ya.z; r.m[2][2] = za.z;
    // The last row works as an inverse only for perpendicular unit axes; the eye itself then lands
    // on 0, 0, 0.
    r.m[3][0] = -Vec3Dot(xa, eye);
    r.m[3][1] = -Vec3Dot(ya, eye);
    r.m[3][2] = -Vec3Dot(za, eye);
    r.m[3][3] = 1.0f;
    return r;
}

}  // namespace

Matrix MatrixLookAtRH(const Vec3& eye, const Vec3& at, const Vec3& up) {
    // Right-handed: the eye looks down its negative z axis.
    Vec3 za = Vec3Normalize({eye.x - at.x, eye.y - at.y, eye.z - at.z});
    // up need not be unit length or perpendicular to the view, but must not be parallel to it: the
    // cross product would be zero, and with it xa and ya. With the eye at (0,0,5), the target at
    // the origin and up +y, the axes come out as +x, +y, +z and the target at z = -5.
    Vec3 xa = Vec3Normalize(Vec3Cross(up, za));
    Vec3 ya = Vec3Cross(za, xa);
    return ViewFromAxes(xa, ya, za, eye);
}

Matrix MatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up) {
    // z runs from the eye towards the target, so what lies ahead gets positive view z.
    Vec3 za = Vec3Normalize({at.x - eye.x, at.y - eye.y, at.z - eye.z});
    Vec3 xa = Vec3Normalize(Vec3Cross(up, za));
    Vec3 ya = Vec3Cross(za, xa);
    return ViewFromAxes(xa, ya, za, eye);
}

// fovY is the full vertical angle in radians and aspect is width over height. zNear and zFar must
// differ, since their difference is a divisor.
Matrix MatrixPerspectiveFovRH(float fovY, float aspect, float zNear, float zFar) {
    float yScale = 1.0f / std::tan(fovY * 0.5f);
    Matrix r{};
    r.m[0][0] = yScale / aspect;
    r.m[1][1] = yScale;
    r.m[2][2] = zFar / (zNear - zFar);
    // Makes w equal to -z, the distance ahead of the eye. With zNear 1 and zFar 101 both depth
    // terms are -1.01: z = -1 gives 0 / 1 = 0, and z = -101 gives 101 / 101 = 1.
    r.m[2][3] = -1.0f;
    r.m[3][2] = zNear * zFar / (zNear - zFar);
    return r;
}

Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    float yScale = 1.0f / std::tan(fovY * 0.5f);
    Matrix r{};
    r.m[0][0] = yScale / aspect;
    r.m[1][1] = yScale;
    r.m[2][2] = zFar / (zFar - zNear);
    // Here w is +z, as visible points have positive z.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zNear * zFar / (zFar - zNear);
    return r;
}

Vec3 Vec3Normalize(const Vec3& v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Avoids dividing by zero; callers get a zero vector instead of NaNs.
    if (len == 0.0f) return {0.0f, 0.0f, 0.0f};
    return {v.x / len, v.y / len, v.z / len};
}

// Order matters: x cross y is +z, and swapping the operands negates the result.
Vec3 Vec3Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vec3Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Vec3TransformCoord(const Vec3& v, const Matrix& m) {
    float x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
    float y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1];
    float z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2];
    // Stays 1 for matrices whose last column is 0, 0, 0, 1. Under a perspective matrix it is
    // negative behind the eye, and the division then mirrors x and y.
    float w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3];
    // A point on the eye plane has no projection; it keeps its undivided value.
    if (w == 0.0f) return {x, y, z};
    return {x / w, y / w, z / w};
}

// Leaves out the translation row and does not renormalize, so scaling changes the length. Surface
// normals stay perpendicular under rotation and uniform scaling, but not in general under uneven
// scaling.
Vec3 Vec3TransformNormal(const Vec3& v, const Matrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// Matrix and vector helpers for the game's row-vector convention: a point is
// transformed as v' = v * M, and A * B applies A first.
#pragma once

struct Vec3 {
    float x, y, z;
};

struct Matrix {
    float m[4][4];  // m[row][col]; m[3][0..2] holds the translation
};

Matrix MatrixIdentity();
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);  // a applied first, then b
// Returns false (and leaves *out untouched) when m is singular.
bool MatrixInverse(Matrix* out, float* determinant, const Matrix& m);
Matrix MatrixScaling(float x, float y, float z);
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
Matrix MatrixLookAtRH(const Vec3& eye, const Vec3& at, const Vec3& up);
Matrix MatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up);
// Depth maps to 0..1 in clip space, as the game's projections expect.
Matrix MatrixPerspectiveFovRH(float fovY, float aspect, float zNear, float zFar);
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

Vec3 Vec3Normalize(const Vec3& v);
Vec3 Vec3Cross(const Vec3& a, const Vec3& b);
float Vec3Dot(const Vec3& a, const Vec3& b);
// Transforms a point (w = 1) and divides by the resulting w.
Vec3 Vec3TransformCoord(const Vec3& v, const Matrix& m);
// Transforms a direction (w = 0).
Vec3 Vec3TransformNormal(const Vec3& v, const Matrix& m);

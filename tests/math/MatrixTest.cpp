#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/VectorD.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace MatrixTestCases {

using namespace Tovo::Math;

namespace {

// Independent oracle: numpy builds the OpenGL elementary matrices itself and multiplies them
// onto the right, or takes determinant and inverse of a given matrix. Matrices cross the
// process boundary as 16 column-major numbers.
const char* const OracleScript = R"(
import sys, numpy as np
def rad(a): return np.float64(np.float32(a)) * np.pi / 180.0
def rx(a, *unused):
    c, s = np.cos(rad(a)), np.sin(rad(a)); return np.array([[1,0,0,0],[0,c,-s,0],[0,s,c,0],[0,0,0,1]])
def ry(a, *unused):
    c, s = np.cos(rad(a)), np.sin(rad(a)); return np.array([[c,0,s,0],[0,1,0,0],[-s,0,c,0],[0,0,0,1]])
def rz(a, *unused):
    c, s = np.cos(rad(a)), np.sin(rad(a)); return np.array([[c,-s,0,0],[s,c,0,0],[0,0,1,0],[0,0,0,1]])
def t(x, y, z):
    m = np.eye(4); m[0:3, 3] = [np.float32(x), np.float32(y), np.float32(z)]; return m
def s(x, y, z): return np.diag([x, y, z, 1.0])
def col(values): return np.array(values, dtype=np.float64).reshape(4, 4).T
def out(m): print(' '.join(repr(float(v)) for v in np.asarray(m).T.flatten()))
mode, args = sys.argv[1], sys.argv[2:]
if mode == 'ops':
    m = np.eye(4)
    for op in args:
        name, nums = op.split(':'); nums = [float(v) for v in nums.split(',')]
        m = m @ {'RX': rx, 'RY': ry, 'RZ': rz, 'T': t, 'S': s}[name](*nums)
    out(m)
elif mode == 'det':
    print(repr(float(np.linalg.det(col(args)))))
elif mode == 'inv':
    out(np.linalg.inv(col(args)))
elif mode == 'mul':
    out(col(args[:16]) @ col(args[16:]))
)";

QList<double> Oracle(const QStringList& arguments)
{
    QByteArray output;
    const int rc = Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                                          QStringList{"-c", OracleScript} + arguments, &output);
    EXPECT_EQ(rc, 0) << "python3-numpy oracle failed";
    QList<double> values;
    for (const QByteArray& word : output.simplified().split(' '))
        if (!word.isEmpty())
            values.append(word.toDouble());
    return values;
}

QStringList Elements(const Matrix& m)
{
    QStringList list;
    for (double v : m.m)
        list << QString::number(v, 'g', 17);
    return list;
}

void ExpectMatrixNear(const Matrix& m, const QList<double>& expected, double tolerance)
{
    ASSERT_EQ(expected.size(), 16);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(m.m[k], expected[k], tolerance) << "element " << k;
}

Matrix RandomMatrix(std::mt19937& random)
{
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    Matrix m;
    for (double& v : m.m)
        v = value(random);
    return m;
}

} // namespace

TEST(MathMatrix, ComposedTransformsMatchPostMultipliedGLMatrices)
{
    struct Step {
        const char* op;
        float a, b, c;
    };
    const std::vector<std::vector<Step>> sequences = {
        {{"RX", 30, 0, 0}},
        {{"RY", -47.5f, 0, 0}},
        {{"RZ", 90, 0, 0}},
        {{"T", 1, -2, 3.5f}, {"RZ", 33, 0, 0}, {"S", 2, 3, 0.5f}},
        {{"RZ", 10, 0, 0}, {"RY", 20, 0, 0}, {"RX", 30, 0, 0}, {"T", -4, 5, 6}},
        {{"S", -1, 1, 2}, {"T", 0.1f, 0.2f, 0.3f}, {"RX", 359, 0, 0}, {"RY", 181, 0, 0}},
    };
    for (const auto& sequence : sequences) {
        Matrix m;
        QStringList ops;
        for (const Step& step : sequence) {
            const QString name = step.op;
            if (name == "RX")
                m.RotateX(step.a);
            else if (name == "RY")
                m.RotateY(step.a);
            else if (name == "RZ")
                m.RotateZ(step.a);
            else if (name == "T")
                m.Translate(step.a, step.b, step.c);
            else
                m.Scale(step.a, step.b, step.c);
            ops << QStringLiteral("%1:%2,%3,%4")
                       .arg(name)
                       .arg(double(step.a), 0, 'g', 17)
                       .arg(double(step.b), 0, 'g', 17)
                       .arg(double(step.c), 0, 'g', 17);
        }
        SCOPED_TRACE(ops.join(' ').toStdString());
        ExpectMatrixNear(m, Oracle(QStringList{"ops"} + ops), 1e-12);
    }
}

TEST(MathMatrix, RotationsTurnAxesCounterClockwise)
{
    Matrix m;
    m.RotateZ(90.0f); // +x towards +y
    Point p = Point(1.0f, 0.0f, 0.0f).Transform(m);
    EXPECT_NEAR(p.x, 0.0f, 1e-6);
    EXPECT_NEAR(p.y, 1.0f, 1e-6);
    m.SetIdentity();
    m.RotateX(90.0f); // y maps to (0, cos, sin)
    p = Point(0.0f, 1.0f, 0.0f).Transform(m);
    EXPECT_NEAR(p.z, 1.0f, 1e-6);
    m.SetIdentity();
    m.RotateY(90.0f); // z towards +x
    p = Point(0.0f, 0.0f, 1.0f).Transform(m);
    EXPECT_NEAR(p.x, 1.0f, 1e-6);
    // post-multiplication: the last operation acts on the point first
    m.SetIdentity();
    m.Translate(10.0f, 0.0f, 0.0f);
    m.RotateZ(90.0f);
    p = Point(1.0f, 0.0f, 0.0f).Transform(m);
    EXPECT_NEAR(p.x, 10.0f, 1e-5);
    EXPECT_NEAR(p.y, 1.0f, 1e-5);
    VectorD shift(1.0, 2.0, 3.0);
    m.TranslateByVector(shift); // in the rotated frame: x shift goes along +y
    const Point t = m.GetTranslation();
    EXPECT_NEAR(t.x, 10.0f - 2.0f, 1e-5);
    EXPECT_NEAR(t.y, 1.0f, 1e-5);
    EXPECT_NEAR(t.z, 3.0f, 1e-5);
}

TEST(MathMatrix, MultiplyDeterminantAndInverseMatchNumpy)
{
    std::mt19937 random(20240611u);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const Matrix a = RandomMatrix(random);
        const Matrix b = RandomMatrix(random);
        Matrix product = a;
        product.Multiply(b);
        ExpectMatrixNear(product, Oracle(QStringList{"mul"} + Elements(a) + Elements(b)), 1e-12);

        const QList<double> det = Oracle(QStringList{"det"} + Elements(a));
        ASSERT_EQ(det.size(), 1);
        EXPECT_NEAR(a.Determinant(), det[0], 1e-10 * std::max(1.0, std::fabs(det[0])));

        Matrix inverse = a;
        ASSERT_TRUE(inverse.Invert());
        ExpectMatrixNear(inverse, Oracle(QStringList{"inv"} + Elements(a)), 1e-9);
        inverse.Multiply(a);
        ExpectMatrixNear(inverse, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-9);
    }
}

TEST(MathMatrix, InvertRefusesDeterminantsBelowLimit)
{
    struct Case {
        double scale;
        bool inverts;
    };
    const Case cases[] = {{5e-11, false}, {-5e-11, false}, {0.0, false}, {2e-10, true},
                          {-2e-10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Matrix m;
        m.RotateZ(30.0f); // determinant of the rotation is 1
        m.m[12] = 4.0;
        m.Scale(c.scale, 1.0, 1.0);
        const Matrix before = m;
        EXPECT_NEAR(m.Determinant(), c.scale, 1e-20);
        EXPECT_EQ(m.Invert(), c.inverts);
        if (!c.inverts) {
            for (int k = 0; k < 16; ++k)
                EXPECT_EQ(m.m[k], before.m[k]);
        } else {
            m.Multiply(before);
            EXPECT_NEAR(m.m[0], 1.0, 1e-6);
            EXPECT_NEAR(m.m[5], 1.0, 1e-6);
        }
    }
}

TEST(MathMatrix, RotationAnglesRecoverZYXAngles)
{
    struct Case {
        float x, y, z;
    };
    const Case cases[] = {{0, 0, 0}, {30, 0, 0}, {0, -45, 0}, {0, 0, 120}, {10, 20, 30},
                          {-170, 80, -95}, {45, -89, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        Matrix m;
        m.RotateZ(c.z);
        m.RotateY(c.y);
        m.RotateX(c.x);
        m.Translate(3.0f, 4.0f, 5.0f); // translation does not disturb the angles
        const Point angles = m.GetRotationAngles();
        EXPECT_NEAR(angles.x, c.x, 1e-3);
        EXPECT_NEAR(angles.y, c.y, 1e-3);
        EXPECT_NEAR(angles.z, c.z, 1e-3);
    }
}

TEST(MathMatrix, RotationAnglesAtNinetyDegreesTakeXFromElementsNineAndFive)
{
    Matrix m;
    m.RotateY(90.0f);
    m.RotateX(25.0f);
    ASSERT_LT(std::hypot(m.m[0], m.m[1]), 1.9073486328125e-6);
    const Point angles = m.GetRotationAngles();
    EXPECT_EQ(angles.z, 0.0f);
    EXPECT_NEAR(angles.y, 90.0f, 1e-4);
    EXPECT_NEAR(angles.x, std::atan2(-m.m[9], m.m[5]) * 180.0 / 3.141592653589793, 1e-5);
}

TEST(MathMatrix, ScaleTranslationAddAndSetRotationFromAxes)
{
    Matrix m;
    m.RotateX(33.0f);
    m.Scale(2.0, 3.0, 4.0);
    m.Translate(1.0f, 2.0f, 3.0f);
    const Point scale = m.GetScale();
    EXPECT_NEAR(scale.x, 2.0f, 1e-6);
    EXPECT_NEAR(scale.y, 3.0f, 1e-6);
    EXPECT_NEAR(scale.z, 4.0f, 1e-6);

    Matrix sum;
    sum.Add(Matrix());
    sum.MultiplyScalar(0.25);
    EXPECT_EQ(sum.m[0], 0.5);
    EXPECT_EQ(sum.m[1], 0.0);
    EXPECT_EQ(sum.m[15], 0.5);

    Matrix axes;
    axes.m[12] = 7.0; // SetRotationFromAxes starts from the identity
    axes.SetRotationFromAxes(Vector(0.0f, 0.0f, 2.0f), Vector(0.0f, 3.0f, 0.0f));
    const double expected[16] = {-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(axes.m[k], expected[k]) << "element " << k;
}

}  // namespace MatrixTestCases

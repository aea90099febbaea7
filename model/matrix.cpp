/*
 * Multiplies 4 x 4 matrices and row vectors; as vectors stand on the left, in a product a x b it
 * is a that acts on them first.
 */
#include "model/matrix.h"

namespace kestrix {

int MatMul4x4(const double a[16], const double b[16], double r[16])
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * i + k] * b[4 * k + j];
            // Later elements still read row i of a, so an r sharing its storage would spoil them.
            r[4 * i + j] = sum;
        }
    }
    return 0;
}

int RowTimesMatrix(const double a[4], const double b[16], double r[4])
{
    for (int j = 0; j < 4; ++j) {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k)
            sum += a[k] * b[4 * k + j];
        r[j] = sum;
    }
    return 0;
}

}  // namespace kestrix

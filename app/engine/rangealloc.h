#pragma once

#include <QtGlobal>

// Arrays indexed over an inclusive range of our choosing, as the classic
// numerical routines use them: vector(lo, hi) gives p with p[lo] .. p[hi]
// valid; matrix(rl, rh, cl, ch) gives m[r][c] for r in rl..rh and c in
// cl..ch over one contiguous block of rows. Elements start zero. A failed
// or impossible allocation (an empty or huge range) reports its message
// through nrerror and returns null; nothing ends the program. Each array
// is released by its free function with the same bounds.

// Reports a failure of the routines on standard output.
void nrerror(const char *message);

float *vector(long nl, long nh);
int *ivector(long nl, long nh);
unsigned char *cvector(long nl, long nh);
quint32 *lvector(long nl, long nh);
double *dvector(long nl, long nh);
float **matrix(long nrl, long nrh, long ncl, long nch);
double **dmatrix(long nrl, long nrh, long ncl, long nch);
int **imatrix(long nrl, long nrh, long ncl, long nch);
// Row pointers over part of an existing matrix (rows oldrl..oldrh from
// column oldcl), indexed from newrl and newcl; the elements are shared.
float **submatrix(float **a, long oldrl, long oldrh, long oldcl, long oldch, long newrl, long newcl);
// Row pointers over an existing contiguous array of (nrh-nrl+1) x (nch-ncl+1).
float **convert_matrix(float *a, long nrl, long nrh, long ncl, long nch);
float ***f3tensor(long nrl, long nrh, long ncl, long nch, long ndl, long ndh);

void free_vector(float *v, long nl, long nh);
void free_ivector(int *v, long nl, long nh);
void free_cvector(unsigned char *v, long nl, long nh);
void free_lvector(quint32 *v, long nl, long nh);
void free_dvector(double *v, long nl, long nh);
void free_matrix(float **m, long nrl, long nrh, long ncl, long nch);
void free_dmatrix(double **m, long nrl, long nrh, long ncl, long nch);
void free_imatrix(int **m, long nrl, long nrh, long ncl, long nch);
// Only the row pointers are released: the elements belong to the source.
void free_submatrix(float **b, long nrl, long nrh, long ncl, long nch);
void free_convert_matrix(float **b, long nrl, long nrh, long ncl, long nch);
void free_f3tensor(float ***t, long nrl, long nrh, long ncl, long nch, long ndl, long ndh);

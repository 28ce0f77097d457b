# Where the sound is defined by the order of its float operations (the engine and the
# processor's audio path), the compiler may neither reorder them (-ffast-math) nor fuse a
# multiply and an add into one rounding, which GCC and Clang do by default on targets with
# FMA (Apple silicon, -march=native). So every target gives the same bits.
set(KELMOR_EXACT_FLOAT_FLAGS -fno-fast-math -ffp-contract=off)

# Sourced by the build scripts from the checkout's root. One compiler cache for every checkout on
# this machine: paths are taken relative to the checkout, so a fresh clone (CI's) reuses what an
# earlier build compiled; the sloppiness lets precompiled headers be cached at all.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# Sums a ninja log's step times (seconds of wall time per step, summed over steps run side by
# side) by kind of step: compiles of the application's layers, of the test programs and the test
# support, of the rest, precompiled headers, links and archives, and code generation (moc and
# resources). Steps with several outputs are counted once. Used by scripts/build-cost.
NR > 1 {
    key = $1 " " $2 " " $5
    if (key in seen)
        next
    seen[key] = 1
    out = $4
    t = ($2 - $1) / 1000
    if (out ~ /\.gch$/ || out ~ /cmake_pch/)
        kind = "precompiled headers"
    else if (out ~ /autogen|qrc_|\.rcc|_moc|timestamp$|\.stamp$/)
        kind = "code generation (moc, resources, filters)"
    else if (out ~ /\.o$/ && out ~ /^app\//)
        kind = "compile: application"
    else if (out ~ /\.o$/ && out ~ /^tests\/CMakeFiles\/(test_support|test_main)\.dir\//)
        kind = "compile: test support"
    else if (out ~ /\.o$/ && out ~ /^tests\/support\/store_server\//)
        kind = "compile: test support"
    else if (out ~ /\.o$/ && out ~ /^tests\/CMakeFiles\/test_/)
        kind = "compile: test programs"
    else if (out ~ /\.o$/)
        kind = "compile: the rest (program, host, tools, benchmarks)"
    else
        kind = "link and archive"
    sum[kind] += t
    count[kind] += 1
    total += t
    steps += 1
}
END {
    for (kind in sum)
        printf "%8.0f s %5.1f %% %4d steps  %s\n", sum[kind], 100 * sum[kind] / total, count[kind], kind | "sort -rn"
    close("sort -rn")
    printf "%8.0f s        %4d steps  in all\n", total, steps
}

#!/usr/bin/env python3
"""Writes an fdpreserve problem file of one benchmark family to standard output.

    generate_problem.py FAMILY SIZE [--seed N] [--unpreserved] > problem.txt

FAMILY is one of dense, wide, chain, chain-reversed, chain-broken, sparse, lines, distinct,
shared-lhs, star, many-deps; SIZE (S, a float)
scales it. The same
family, size, seed and flag always give the same bytes. Every dependency that a family writes
lies inside one scheme, so it is preserved and the tool tests all of them; --unpreserved appends
one dependency whose right side is a name found in no scheme, so the verdict is
"nem fugosegorzo" after every other dependency was tested.

Families:
  dense   about 60*S names A1.., 600*S dependencies inside 6*S overlapping schemes
  wide    dense with 64-byte names that share a 56-byte prefix
  chain   n = round(165*S) names; A1->A2 .. A(n-1)->An listed last first; schemes {Ai, Ai+1}
  chain-reversed  chain with every dependency turned round, A(i+1)->Ai: the last row ends all a
  chain-broken  chain without the dependency from its middle name: the join is lossy, and the
          chase's final tableau holds about n*n/4 changed cells
  sparse  10000*S names, 5000*S schemes of 2 to 4 names, 5000*S dependencies
  lines   round(2.5e6*S) short scheme lines over about 1000 names, then 5 dependencies
  distinct  round(2.5e6*S) scheme lines of three names each, every name new (D1, D2, ...),
          then 5 dependencies
  shared-lhs  the scheme A,B and round(1000*S) times the dependency A->B
  star    n = round(1000*S) schemes K,Ai and the dependencies K->Ai, i from 1 to n
  many-deps  300 names, 20 overlapping schemes of 40 names, round(5000*S) dependencies of two
          names on the left and one on the right, each inside a scheme (S = 26.8: 134,000
          dependencies, 2 MB); with --unpreserved every right side is drawn from all the names
          instead, so most dependencies are lost, as in a file of random dependencies
"""

import argparse
import random
import sys

FAMILIES = (
    "dense",
    "wide",
    "chain",
    "chain-reversed",
    "chain-broken",
    "sparse",
    "lines",
    "distinct",
    "shared-lhs",
    "star",
    "many-deps",
)
DEFAULT_SEED = 20240607
WIDE_PREFIX = "relation_attribute_with_a_long_name_shared_by_all_others"  # 56 bytes


def short_name(index):
    return "A%d" % index


def wide_name(index):
    return "%s%08d" % (WIDE_PREFIX, index)  # 64 bytes


def scaled(base, size, minimum):
    return max(minimum, round(base * size))


def dependency_line(lhs, rhs):
    return ",".join(lhs) + "->" + ",".join(rhs)


def dense_problem(size, rng, name):
    """Overlapping windows of names as schemes; random dependencies inside single schemes.

    Neighbouring schemes share about a third of their names, so a closure that starts in one
    scheme reaches into the next ones and the preservation test needs several passes.
    """
    name_count = scaled(60, size, 4)
    scheme_count = scaled(6, size, 1)
    dependency_count = scaled(600, size, 1)
    step = -(-name_count // scheme_count)
    width = min(name_count, step + max(1, step // 2))
    schemes = []
    for k in range(scheme_count):
        start = (k * name_count) // scheme_count
        members = [1 + (start + j) % name_count for j in range(width)]
        rng.shuffle(members)
        schemes.append(members)
    dependencies = []
    for _ in range(dependency_count):
        scheme = rng.choice(schemes)
        lhs_size = rng.randint(1, min(3, len(scheme) - 1))
        picked = rng.sample(scheme, lhs_size + rng.randint(1, min(2, len(scheme) - lhs_size)))
        dependencies.append((picked[:lhs_size], picked[lhs_size:]))
    return (
        [[name(i) for i in s] for s in schemes],
        [([name(i) for i in l], [name(i) for i in r]) for l, r in dependencies],
        name(name_count + 1),
    )


def chain_problem(size, rng, name):
    del rng  # the chain is fully determined by its length
    n = scaled(165, size, 2)
    schemes = [[name(i), name(i + 1)] for i in range(1, n)]
    dependencies = [([name(i)], [name(i + 1)]) for i in range(n - 1, 0, -1)]
    return schemes, dependencies, name(n + 1)


def chain_reversed_problem(size, rng, name):
    """The chain read the other way: the lossless join's row of a is the last, not the first."""
    schemes, dependencies, fresh = chain_problem(size, rng, name)
    return schemes, [(rhs, lhs) for lhs, rhs in dependencies], fresh


def chain_broken_problem(size, rng, name):
    """The chain without its middle link: no row can gain every name, so the join is lossy."""
    schemes, dependencies, fresh = chain_problem(size, rng, name)
    del dependencies[len(dependencies) // 2]
    return schemes, dependencies, fresh


def shared_lhs_problem(size, rng, name):
    """One scheme and one dependency, repeated: every explanation asks the closure of one name."""
    del rng, name
    n = scaled(1000, size, 1)
    return [["A", "B"]], [(["A"], ["B"])] * n, "C"


def star_problem(size, rng, name):
    """A centre K held by every scheme: K fires every dependency, and each derives one leaf."""
    del rng
    n = scaled(1000, size, 1)
    schemes = [["K", name(i)] for i in range(1, n + 1)]
    dependencies = [(["K"], [name(i)]) for i in range(1, n + 1)]
    return schemes, dependencies, "Z"


def many_deps_problem(size, rng, name, scattered):
    """Few names and schemes, many dependencies: every explanation closes over the whole list.

    Scattered, each right side is any name but the left side's, so most dependencies are lost
    and each lost one is explained by what the schemes reach from its left side.
    """
    name_count, scheme_count, width = 300, 20, 40
    schemes = []
    for k in range(scheme_count):
        start = (k * name_count) // scheme_count
        members = [1 + (start + j) % name_count for j in range(width)]
        rng.shuffle(members)
        schemes.append(members)
    dependencies = []
    for _ in range(scaled(5000, size, 1)):
        picked = rng.sample(rng.choice(schemes), 3)
        if scattered:
            picked[2] = rng.randint(1, name_count)
            while picked[2] in picked[:2]:
                picked[2] = rng.randint(1, name_count)
        dependencies.append((picked[:2], picked[2:]))
    return (
        [[name(i) for i in s] for s in schemes],
        [([name(i) for i in l], [name(i) for i in r]) for l, r in dependencies],
        name(name_count + 1),
    )


def sparse_problem(size, rng, name):
    """Small schemes drawn from a shuffled cycle of the names, so every name is used."""
    name_count = scaled(10000, size, 4)
    scheme_count = scaled(5000, size, 1)
    dependency_count = scaled(5000, size, 1)
    pool = []
    schemes = []
    for _ in range(scheme_count):
        members = []
        wanted = rng.randint(2, 4)
        while len(members) < wanted:
            if not pool:
                pool = list(range(1, name_count + 1))
                rng.shuffle(pool)
            candidate = pool.pop()
            if candidate not in members:
                members.append(candidate)
        schemes.append(members)
    dependencies = []
    for _ in range(dependency_count):
        scheme = rng.choice(schemes)
        lhs_size = rng.randint(1, min(2, len(scheme) - 1))
        picked = rng.sample(scheme, lhs_size + rng.randint(1, min(2, len(scheme) - lhs_size)))
        dependencies.append((picked[:lhs_size], picked[lhs_size:]))
    return (
        [[name(i) for i in s] for s in schemes],
        [([name(i) for i in l], [name(i) for i in r]) for l, r in dependencies],
        name(name_count + 1),
    )


def lines_pool():
    """1000 names of 3 and 4 bytes: B00..H99 and L000..Q049, so a line averages 13 bytes."""
    three = ["%c%02d" % (chr(ord("B") + i // 100), i % 100) for i in range(700)]
    four = ["%c%03d" % (chr(ord("L") + i // 50), i % 50) for i in range(300)]
    return three + four


def write_streamed_lines(lines, out):
    """Writes every line of the iterable `lines`, each with a line feed, a large chunk at a time."""
    chunk = []
    for line in lines:
        chunk.append(line)
        if len(chunk) >= 65536:
            out.write(("\n".join(chunk) + "\n").encode())
            chunk = []
    if chunk:
        out.write(("\n".join(chunk) + "\n").encode())


def write_lines_problem(size, rng, out, unpreserved):
    """Streams the lines family: millions of scheme lines would not fit a list comfortably."""
    pool = lines_pool()
    line_count = scaled(2_500_000, size, 1)
    dependency_count = 5
    keep = set(rng.sample(range(line_count), min(dependency_count, line_count)))
    kept = []

    def scheme_lines():
        for index in range(line_count):
            members = rng.sample(pool, rng.randint(2, 4))
            if index in keep:
                kept.append(members)
            yield ",".join(members)

    write_streamed_lines(scheme_lines(), out)
    out.write(b"\n")
    tail = []
    for j in range(dependency_count):
        members = kept[j % len(kept)]
        tail.append(dependency_line(members[:1], members[1:]))
    if unpreserved:
        tail.append(dependency_line(kept[0][:1], ["Z000"]))  # Z is no letter of the pool
    out.write(("\n".join(tail) + "\n").encode())


def write_distinct_problem(size, rng, out, unpreserved):
    """Streams the distinct family: every scheme line holds three names never seen before."""
    line_count = scaled(2_500_000, size, 1)
    dependency_count = 5
    keep = sorted(rng.sample(range(line_count), min(dependency_count, line_count)))
    write_streamed_lines(("D%d,D%d,D%d" % (3 * i + 1, 3 * i + 2, 3 * i + 3)
                          for i in range(line_count)), out)
    out.write(b"\n")
    tail = []
    for j in range(dependency_count):
        first = 3 * keep[j % len(keep)] + 1
        tail.append(dependency_line(["D%d" % first], ["D%d" % (first + 1), "D%d" % (first + 2)]))
    if unpreserved:
        first = 3 * keep[0] + 1
        tail.append(dependency_line(["D%d" % first], ["Z0"]))  # Z is no letter of a scheme name
    out.write(("\n".join(tail) + "\n").encode())


def write_problem(family, size, seed, unpreserved, out):
    """Writes the problem file's bytes to the binary stream out."""
    # wide shares dense's random choices, so the two differ in their names alone.
    structure = "dense" if family == "wide" else family
    rng = random.Random("%s/%d" % (structure, seed))
    if family == "lines":
        write_lines_problem(size, rng, out, unpreserved)
        return
    if family == "distinct":
        write_distinct_problem(size, rng, out, unpreserved)
        return
    if family == "chain":
        schemes, dependencies, fresh = chain_problem(size, rng, short_name)
    elif family == "chain-reversed":
        schemes, dependencies, fresh = chain_reversed_problem(size, rng, short_name)
    elif family == "chain-broken":
        schemes, dependencies, fresh = chain_broken_problem(size, rng, short_name)
    elif family == "sparse":
        schemes, dependencies, fresh = sparse_problem(size, rng, short_name)
    elif family == "shared-lhs":
        schemes, dependencies, fresh = shared_lhs_problem(size, rng, short_name)
    elif family == "star":
        schemes, dependencies, fresh = star_problem(size, rng, short_name)
    elif family == "many-deps":
        schemes, dependencies, fresh = many_deps_problem(size, rng, short_name, unpreserved)
    else:
        name = wide_name if family == "wide" else short_name
        schemes, dependencies, fresh = dense_problem(size, rng, name)
    if unpreserved:
        dependencies.append(([schemes[0][0]], [fresh]))
    lines = [",".join(s) for s in schemes]
    lines.append("")
    lines.extend(dependency_line(l, r) for l, r in dependencies)
    out.write(("\n".join(lines) + "\n").encode())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("family", choices=FAMILIES)
    parser.add_argument("size", type=float, help="scale factor S (may be fractional)")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument(
        "--unpreserved",
        action="store_true",
        help="append one dependency that is not preserved",
    )
    args = parser.parse_args()
    if args.size <= 0:
        parser.error("SIZE must be positive")
    write_problem(args.family, args.size, args.seed, args.unpreserved, sys.stdout.buffer)
    sys.stdout.buffer.flush()


if __name__ == "__main__":
    main()

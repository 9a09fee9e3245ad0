#!/usr/bin/env python3
"""Fails when a test of a build tree has no time limit of its own.

Usage: check_timeouts.py BUILD_DIR...

Each tree's tests are listed as ctest lists them (ctest --show-only=json-v1); every one must
carry a TIMEOUT property above zero. A default given on ctest's command line or in a preset is
not enough: a bare ctest does not see it.
"""
import json
import subprocess
import sys


def tests_without_limit(build_dir):
    listing = subprocess.run(
        ["ctest", "--show-only=json-v1", "--test-dir", build_dir],
        check=True, capture_output=True, text=True, timeout=300).stdout
    tests = json.loads(listing).get("tests", [])
    if not tests:
        raise SystemExit(f"{build_dir}: ctest lists no tests (not configured or not built?)")
    missing = []
    for test in tests:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if float(properties.get("TIMEOUT", 0)) <= 0:
            missing.append(test["name"])
    return len(tests), missing


def main(build_dirs):
    if not build_dirs:
        raise SystemExit(__doc__)
    failed = False
    for build_dir in build_dirs:
        count, missing = tests_without_limit(build_dir)
        if missing:
            failed = True
            print(f"{build_dir}: {len(missing)} of {count} tests have no TIMEOUT:")
            for name in missing:
                print(f"  {name}")
        else:
            print(f"{build_dir}: all {count} tests have a TIMEOUT")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

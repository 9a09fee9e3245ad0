#!/usr/bin/env python3
"""Checks the winget manifests beside this file against winget's published 1.6.0 schemas
(schemas/) and the rules winget adds for an installer inside a ZIP. Exits 1 with the reasons.

It also checks that the exit codes agree: every code of the README's table is 0 or declared
in ExpectedReturnCodes (winget knows no other code of an exe installer), and setup's usage
text lists the same codes; and that the agreement the default-locale manifest shows is the
media's eula.txt.

A manifest changed for the worse must be refused too: the old, unquoted all-zero
InstallerSha256 (which YAML reads as the number 0), a missing 1618 and another agreement are
checked to fail, so the check itself cannot pass by accident."""
import json
import pathlib
import re
import sys

import jsonschema
import yaml

HERE = pathlib.Path(__file__).resolve().parent
TOP = HERE.parent.parent
MANIFESTS = {
    "installer": "Vellmar.DevelopmentSystem.installer.yaml",
    "defaultLocale": "Vellmar.DevelopmentSystem.locale.en-US.yaml",
    "version": "Vellmar.DevelopmentSystem.yaml",
}


def schema_errors(kind, manifest):
    schema = json.loads((HERE / "schemas" / f"manifest.{kind}.1.6.0.json").read_text("utf-8-sig"))
    validator = jsonschema.Draft7Validator(schema)
    return [f"{'/'.join(map(str, e.path)) or '(top)'}: {e.message}"
            for e in validator.iter_errors(manifest)]


def zip_rules(installer):
    """winget's rules for an archive: what it runs inside, and entries that say the same."""
    errors = []
    if installer.get("InstallerType") == "zip":
        nested = installer.get("NestedInstallerType")
        if not nested:
            errors.append("a zip installer needs NestedInstallerType")
        if not installer.get("NestedInstallerFiles"):
            errors.append("a zip installer needs NestedInstallerFiles")
        for entry in installer.get("AppsAndFeaturesEntries") or []:
            if entry.get("InstallerType") not in (None, nested):
                errors.append(f"AppsAndFeaturesEntries says {entry.get('InstallerType')}, "
                              f"the installer inside the ZIP is {nested}")
    return errors


def readme_codes():
    """The codes of the README's exit-code table, in its order."""
    codes, inside = [], False
    for line in (TOP / "README.md").read_text("utf-8").splitlines():
        if re.match(r"\|\s*exit code\s*\|", line):
            inside = True
        elif inside and line.startswith("|"):
            m = re.match(r"\|\s*(\d+)\s*\|", line)
            if m:
                codes.append(int(m.group(1)))
        elif inside:
            break
    return codes


def usage_codes():
    """The codes setup's usage text lists after "Exit codes:"."""
    text = (TOP / "startup" / "cmdline.cpp").read_text("utf-8")
    tail = text[text.index('"Exit codes:'):]
    return [int(c) for c in re.findall(r'^\s*"(\d+)\\t', tail, re.M)]


def eula_text():
    return (TOP / "media" / "eula.txt").read_text("cp1252").replace("\r\n", "\n").strip()


def code_rules(manifests, readme, usage):
    errors = []
    declared = {c.get("InstallerReturnCode"): c.get("ReturnResponse")
                for c in manifests["installer"].get("ExpectedReturnCodes") or []}
    if not readme:
        errors.append("the README has no exit-code table")
    for code in readme:
        if code != 0 and code not in declared:
            errors.append(f"exit code {code} of the README is not in ExpectedReturnCodes")
    for code in declared:
        if code not in readme:
            errors.append(f"ExpectedReturnCodes has {code}, which the README does not list")
    if declared.get(1618) != "installInProgress":
        errors.append("1618 is not installInProgress")
    if sorted(usage) != sorted(readme):
        errors.append(f"the usage text lists {sorted(usage)}, the README {sorted(readme)}")
    agreements = manifests["defaultLocale"].get("Agreements") or []
    if not any((a.get("Agreement") or "").strip() == eula_text() for a in agreements):
        errors.append("no agreement of the default-locale manifest is media/eula.txt")
    return errors


def check(manifests, readme, usage):
    errors = code_rules(manifests, readme, usage)
    for kind, manifest in manifests.items():
        errors += [f"{kind}: {e}" for e in schema_errors(kind, manifest)]
    errors += [f"installer: {e}" for e in zip_rules(manifests["installer"])]
    for key in ("PackageIdentifier", "PackageVersion", "ManifestVersion"):
        if len({m.get(key) for m in manifests.values()}) != 1:
            errors.append(f"the manifests differ in {key}")
    return errors


def main():
    manifests = {k: yaml.safe_load((HERE / f).read_text("utf-8")) for k, f in MANIFESTS.items()}
    readme, usage = readme_codes(), usage_codes()
    errors = check(manifests, readme, usage)
    for e in errors:
        print(e)

    spoiled = json.loads(json.dumps(manifests))
    spoiled["installer"]["Installers"][0]["InstallerSha256"] = yaml.safe_load("x: " + "0" * 64)["x"]
    spoiled["installer"]["AppsAndFeaturesEntries"][0]["InstallerType"] = "zip"
    spoiled["installer"]["ExpectedReturnCodes"] = [
        c for c in spoiled["installer"]["ExpectedReturnCodes"] if c["InstallerReturnCode"] != 1618]
    spoiled["defaultLocale"]["Agreements"][0]["Agreement"] += " And more."
    refused = check(spoiled, readme + [7], usage)
    for needed in ("InstallerSha256", "AppsAndFeaturesEntries says zip",
                   "exit code 1618 of the README", "exit code 7 of the README",
                   "1618 is not installInProgress", "the usage text lists",
                   "no agreement of the default-locale manifest"):
        if not any(needed in e for e in refused):
            errors.append(f"a spoiled manifest was not refused for {needed}")
            print(errors[-1])
    print("manifests: " + ("refused" if errors else "valid"))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks the winget manifests beside this file against winget's published 1.6.0 schemas
(schemas/) and the rules winget adds for an installer inside a ZIP. Exits 1 with the reasons.

A manifest changed for the worse must be refused too: the old, unquoted all-zero
InstallerSha256 (which YAML reads as the number 0) is checked to fail, so the check itself
cannot pass by accident."""
import json
import pathlib
import sys

import jsonschema
import yaml

HERE = pathlib.Path(__file__).resolve().parent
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


def check(manifests):
    errors = []
    for kind, manifest in manifests.items():
        errors += [f"{kind}: {e}" for e in schema_errors(kind, manifest)]
    errors += [f"installer: {e}" for e in zip_rules(manifests["installer"])]
    for key in ("PackageIdentifier", "PackageVersion", "ManifestVersion"):
        if len({m.get(key) for m in manifests.values()}) != 1:
            errors.append(f"the manifests differ in {key}")
    return errors


def main():
    manifests = {k: yaml.safe_load((HERE / f).read_text("utf-8")) for k, f in MANIFESTS.items()}
    errors = check(manifests)
    for e in errors:
        print(e)

    spoiled = json.loads(json.dumps(manifests))
    spoiled["installer"]["Installers"][0]["InstallerSha256"] = yaml.safe_load("x: " + "0" * 64)["x"]
    spoiled["installer"]["AppsAndFeaturesEntries"][0]["InstallerType"] = "zip"
    refused = check(spoiled)
    for needed in ("InstallerSha256", "AppsAndFeaturesEntries says zip"):
        if not any(needed in e for e in refused):
            errors.append(f"a spoiled manifest was not refused for {needed}")
            print(errors[-1])
    print("manifests: " + ("refused" if errors else "valid"))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())

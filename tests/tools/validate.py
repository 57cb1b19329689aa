"""Validates level-data files against the schema: validate.py SCHEMA FILE...

Prints one line per error, "FILE: /json/pointer: message", and exits 1 when there is any.
Uses the Debian-packaged validator (python3-jsonschema)."""
import json
import sys

from jsonschema import Draft202012Validator


def pointer(error):
    return "".join("/" + str(p) for p in error.absolute_path) or "/"


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    Draft202012Validator.check_schema(schema)
    validator = Draft202012Validator(schema)
    bad = False
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        for e in sorted(validator.iter_errors(doc), key=lambda e: list(map(str, e.absolute_path))):
            bad = True
            print("%s: %s: %s" % (path, pointer(e), e.message.splitlines()[0][:200]))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()

"""Reading and writing binary glTF (.glb) containers: a JSON chunk and an optional BIN chunk."""
import json
import struct

MAGIC, JSON_CHUNK, BIN_CHUNK = 0x46546C67, 0x4E4F534A, 0x004E4942


class GlbError(ValueError):
    pass


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 20:
        raise GlbError("%s: too short for a GLB header" % path)
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != MAGIC or version != 2 or length != len(data):
        raise GlbError("%s: not a glTF 2.0 binary (magic, version or length wrong)" % path)
    n, kind = struct.unpack_from("<II", data, 12)
    if kind != JSON_CHUNK or 20 + n > len(data):
        raise GlbError("%s: first chunk is not JSON" % path)
    doc = json.loads(data[20:20 + n].decode("utf-8"))
    binary = b""
    at = 20 + n
    if at + 8 <= len(data):
        m, kind = struct.unpack_from("<II", data, at)
        if kind != BIN_CHUNK:
            raise GlbError("%s: second chunk is not BIN" % path)
        binary = data[at + 8:at + 8 + m]
    return doc, binary


def write(path, doc, binary):
    text = json.dumps(doc, separators=(",", ":"), sort_keys=False).encode("utf-8")
    text += b" " * (-len(text) % 4)
    binary = binary + b"\0" * (-len(binary) % 4)
    chunks = struct.pack("<II", len(text), JSON_CHUNK) + text
    if binary:
        chunks += struct.pack("<II", len(binary), BIN_CHUNK) + binary
    with open(path, "wb") as f:
        f.write(struct.pack("<III", MAGIC, 2, 12 + len(chunks)) + chunks)

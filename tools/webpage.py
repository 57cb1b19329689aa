#!/usr/bin/env python3
"""Finishes the browser build's page folder, or makes the playable ad from it.

    tools/webpage.py finish PAGE --web app/web
    tools/webpage.py playable PAGE OUT.html --web app/web --link URL

finish: copies the page's own files (index.html, the manifest, the icons, the service
worker) from app/web into PAGE beside what the linker wrote (stomp.js, stomp.wasm,
stomp.data); stamps the service worker with the build's version (a hash of every file it
caches) and the list of those files, so that a new build replaces the cached copies; and
writes a .gz and a .br twin beside each file that compresses (the page server sends them to
browsers that accept them).

playable: one HTML file that holds the whole game: app/web/playable.html with the shell
(shell.js) inline, stomp.js, stomp.wasm and stomp.data gzip-compressed and written in as
base64 (the page unpacks them with the browser's DecompressionStream), the icon and the
store link.
"""
import argparse
import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# The page's own files, from app/web; the service worker (sw.js) is written last.
PAGE_FILES = ["index.html", "shell.js", "manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png",
              "icons/icon-maskable-512.png"]
BUILT_FILES = ["stomp.js", "stomp.wasm", "stomp.data"]
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".json")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write_if_changed(path, data):
    try:
        if read(path) == data:
            return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def compress_twins(page, names):
    brotli, zopfli = shutil.which("brotli"), shutil.which("zopfli")
    if not brotli or not zopfli:
        sys.exit("webpage: brotli or zopfli is not installed (scripts/setup.sh installs both)")
    for name in names:
        src = os.path.join(page, name)
        if not name.endswith(COMPRESSED):
            continue
        # Rewritten only when the file changed (each takes a few seconds at its best). The
        # gzip twin comes from zopfli: plain gzip that any browser reads, 5% smaller than
        # gzip's own best level.
        twins = [(src + ".gz", [zopfli, "--i5", "-c", src]), (src + ".br", [brotli, "-f", "-q", "11", "-c", src])]
        for twin, command in twins:
            if not os.path.exists(twin) or os.path.getmtime(twin) < os.path.getmtime(src):
                write_if_changed(twin, subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout)
        # A twin is never older than its file, or the server would skip it.
        for twin, _ in twins:
            if os.path.getmtime(twin) < os.path.getmtime(src):
                os.utime(twin)


def page_js(page):
    """stomp.js with its data package named by its file name alone: the linker names it
    after where it wrote it, and the page should not show the build machine's folders."""
    js = read(os.path.join(page, "stomp.js"))
    return js.replace((os.path.abspath(page) + "/stomp.data").encode(), b"stomp.data")


def finish(args):
    page, web = args.page, args.web
    for name in BUILT_FILES:
        if not os.path.isfile(os.path.join(page, name)):
            sys.exit("webpage: %s is missing from %s" % (name, page))
    for name in PAGE_FILES:
        write_if_changed(os.path.join(page, name), read(os.path.join(web, name)))
    write_if_changed(os.path.join(page, "stomp.js"), page_js(page))
    cached = sorted(PAGE_FILES + BUILT_FILES)
    digest = hashlib.sha256()
    for name in cached:
        digest.update(name.encode() + b"\0" + read(os.path.join(page, name)))
    version = digest.hexdigest()[:16]
    sw = read(os.path.join(web, "sw.js")).decode()
    sw = sw.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + cached))
    write_if_changed(os.path.join(page, "sw.js"), sw.encode())
    compress_twins(page, cached + ["sw.js"])
    sizes = []
    for name in BUILT_FILES + ["index.html"]:
        p = os.path.join(page, name)
        sizes.append("%s %d (gzip %d, br %d)" % (name, os.path.getsize(p), os.path.getsize(p + ".gz"),
                                                 os.path.getsize(p + ".br")))
    print("webpage: version %s; %s" % (version, "; ".join(sizes)))


def playable(args):
    page, web = args.page, args.web
    # index.html without what it loads from the server (manifest, icons, preloads), with the
    # playable's part and the shell inline in place of the shell's script tag.
    html = read(os.path.join(web, "index.html")).decode()
    html = re.sub(r"<!-- The game's files start.*?-->\n", "", html, flags=re.S)
    html = re.sub(r'<link rel="(manifest|icon|apple-touch-icon|preload)"[^>]*>\n', "", html)
    html = html.replace("<title>", '<link rel="icon" href="data:,">\n<title>', 1)
    tag = '<script src="shell.js"></script>\n'
    if html.count(tag) != 1:
        sys.exit("webpage: index.html must load shell.js once")
    shell = read(os.path.join(web, "shell.js")).decode().replace("</script", "<\\/script")
    part = read(os.path.join(web, "playable.html")).decode()
    html = html.replace(tag, part + "<script>\n" + shell + "</script>\n")
    values = {
        "@LINK@": json.dumps(args.link)[1:-1].replace("<", "\\u003c"),
        "@ICON@": "data:image/png;base64," + base64.b64encode(read(os.path.join(web, "icons", "icon-192.png"))).decode(),
    }
    parts = {"@JS@": page_js(page), "@WASM@": read(os.path.join(page, "stomp.wasm")),
             "@DATA@": read(os.path.join(page, "stomp.data"))}
    for key, data in parts.items():
        values[key] = base64.b64encode(gzip.compress(data, 9, mtime=0)).decode()
    for key, value in values.items():
        if html.count(key) != 1:
            sys.exit("webpage: the playable page must hold %s once" % key)
        html = html.replace(key, value)
    data = html.encode()
    write_if_changed(args.out, data)
    limit = 2 * 1000 * 1000
    print("webpage: %s: %d bytes (the limit is %d)" % (args.out, len(data), limit))
    if len(data) > limit:
        sys.exit("webpage: the playable file is larger than %d bytes" % limit)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = ap.add_subparsers(dest="what", required=True)
    f = sub.add_parser("finish")
    f.add_argument("page")
    f.add_argument("--web", required=True)
    p = sub.add_parser("playable")
    p.add_argument("page")
    p.add_argument("out")
    p.add_argument("--web", required=True)
    p.add_argument("--link", required=True)
    args = ap.parse_args()
    finish(args) if args.what == "finish" else playable(args)


if __name__ == "__main__":
    main()

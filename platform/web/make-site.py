#!/usr/bin/env python3
"""Writes the page and its service worker into the site beside the game.

make-site.py SOURCE_FOLDER SITE_FOLDER

The page learns the sizes of the game's files (for its progress bar), and
the worker the version of the game: a digest of every file it keeps, so that
any new build is a new worker and is installed.
"""
import hashlib
import json
import os
import sys

source, site = sys.argv[1], sys.argv[2]
sizes = {name: os.path.getsize(os.path.join(site, name))
         for name in ('tirvo.js', 'tirvo.wasm', 'tirvo.data')}
with open(os.path.join(source, 'index.html'), encoding='utf-8') as f:
    page = f.read().replace('@FILE_SIZES@', json.dumps(sizes, sort_keys=True))
digest = hashlib.sha256(page.encode('utf-8'))
for name in ('tirvo.js', 'tirvo.wasm', 'tirvo.data', 'Tirvo.htm', 'manifest.webmanifest'):
    with open(os.path.join(site, name), 'rb') as f:
        digest.update(f.read())
with open(os.path.join(source, 'service-worker.js'), encoding='utf-8') as f:
    worker = f.read().replace('@VERSION@', digest.hexdigest()[:16])
for name, text in (('index.html', page), ('service-worker.js', worker)):
    with open(os.path.join(site, name), 'w', encoding='utf-8') as f:
        f.write(text)

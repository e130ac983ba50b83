#!/usr/bin/env python3
"""Makes the browser's help page from the desktop's.

make-help.py DESKTOP_PAGE BROWSER_PAGE

The desktop page marks what is the desktop's alone between <!-- desktop -->
and <!-- /desktop -->, and holds the browser's own text in comments that
open with <!-- browser and close with browser -->. The browser's page keeps
the second and leaves out the first.
"""
import re
import sys

with open(sys.argv[1], encoding='utf-8') as f:
    page = f.read()
page = re.sub(r'<!-- desktop -->\n.*?<!-- /desktop -->\n', '', page, flags=re.S)
page = re.sub(r'<!-- browser\n(.*?)browser -->\n', r'\1', page, flags=re.S)
if '<!--' in page:
    sys.exit('make-help.py: a mark is left in ' + sys.argv[1])
with open(sys.argv[2], 'w', encoding='utf-8') as f:
    f.write(page)

#!/usr/bin/python3
"""Joins a font's script subsets (the Arabic and the Latin file of one family and weight) into one
file per weight. Qt keeps one file per family, style and weight: of two subsets sharing those, it
uses only one, and text in the other script falls back to a system font.

    tools/fonts/merge_subsets.py assets/fonts/cairo cairo 400 600 700 800

Needs python3-fonttools (Debian). The joined files are kept in assets/; this is not part of the
build.
"""

import os
import sys

try:
    from fontTools.merge import Merger
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit('needs fontTools: sudo apt-get install python3-fonttools')


def main():
    folder, name, *weights = sys.argv[1:]
    for weight in weights:
        parts = [os.path.join(folder, f'{name}-{script}-{weight}-normal.woff')
                 for script in ('arabic', 'latin')]
        joined = Merger().merge(parts)
        joined.flavor = 'woff'
        # The family and style names stay those of the subsets.
        names = TTFont(parts[0])['name']
        joined['name'] = names
        out = os.path.join(folder, f'{name}-{weight}-normal.woff')
        joined.save(out)
        for part in parts:
            os.remove(part)
        print(out)


if __name__ == '__main__':
    main()

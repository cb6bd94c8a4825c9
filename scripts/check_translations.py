#!/usr/bin/env python3
"""Fails when the English catalogue is not in step with the sources.

lupdate (scripts/update_translations.sh, keeping vanished texts) runs over the sources into a
scratch copy of i18n/halcyte_en.ts; then every text lupdate found that the catalogue lacks
(missing), every entry of the catalogue left unfinished, and every entry whose text is gone from
the sources (vanished) is reported, one line per context.
"""
import collections
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, 'i18n', 'halcyte_en.ts')


def entries(path):
    """(context, source, comment) -> translation type ('' when finished)."""
    found = {}
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            key = (name, message.findtext('source'), message.findtext('comment') or '')
            translation = message.find('translation')
            kind = translation.get('type', '') if translation is not None else 'unfinished'
            # A text with a number has one form per plural, each to be filled.
            forms = [form.text for form in translation.findall('numerusform')] \
                if translation is not None else []
            texts = forms or [translation.text if translation is not None else '']
            if not kind and not all((text or '').strip() for text in texts):
                kind = 'unfinished'
            found[key] = kind
    return found


def main():
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, 'halcyte_en.ts')
        shutil.copyfile(CATALOGUE, copy)
        subprocess.run([os.path.join(ROOT, 'scripts', 'update_translations.sh'),
                        '--keep-vanished', copy], check=True)
        kept = entries(CATALOGUE)
        updated = entries(copy)

    problems = collections.defaultdict(lambda: collections.Counter())
    for key, kind in updated.items():
        if key not in kept:
            problems[key[0]]['missing'] += 1
        elif kind in ('vanished', 'obsolete'):
            problems[key[0]]['vanished'] += 1
    for key, kind in kept.items():
        if kind == 'unfinished':
            problems[key[0]]['unfinished'] += 1
        elif kind in ('vanished', 'obsolete') and updated.get(key) in ('vanished', 'obsolete'):
            pass  # counted above
    if not problems:
        print(f'translations: {len(kept)} texts, every one translated and in use')
        return 0
    for context in sorted(problems):
        counts = problems[context]
        print(f'{context}: ' + ', '.join(f'{counts[k]} {k}' for k in
                                         ('missing', 'unfinished', 'vanished') if counts[k]))
    print('scripts/update_translations.sh brings the catalogue in step; then translate '
          'the unfinished entries')
    return 1


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/python3
"""Reads the user guides of the help folder (first argument) strictly.

Each guide (polski.html, english.html) must be UTF-8 that declares its
character set, well-formed as XML (every tag closed, every attribute
quoted, no undefined entity), and, read by Python's html.parser, hold only
known HTML elements, nested and closed in order, with one title, a language,
unique ids and every "#" link leading to one of them. Every picture is a PNG
file of the folder whose size is the one the guide gives, small enough to
ship; the key and menu names (kbd and span class="menu") hold plain text,
which the window test checks against the window. Both guides show the same
pictures in their own language and every file of the folder is used."""
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
from html.parser import HTMLParser

GUIDES = ('polski.html', 'english.html')
VOID = {'meta', 'img', 'br', 'hr', 'link'}
KNOWN = VOID | {'html', 'head', 'title', 'style', 'body', 'h1', 'h2', 'h3', 'p', 'ul', 'ol', 'li', 'a',
                'figure', 'figcaption', 'table', 'tr', 'th', 'td', 'kbd', 'span', 'code', 'em', 'strong'}
PLAIN = ('kbd', 'menu')  # their text must not hold other elements
LARGEST_PICTURE = 150 * 1024


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b'\x89PNG\r\n\x1a\n' or head[12:16] != b'IHDR':
        return None
    return struct.unpack('>II', head[16:24])


class Guide(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.errors = []
        self.stack = []
        self.ids = []
        self.links = []
        self.pictures = []
        self.titles = 0
        self.lang = None
        self.charset = None
        self.plain = None  # the kind of plain-text element open

    def where(self):
        line, column = self.getpos()
        return 'line %d' % line

    def handle_starttag(self, tag, attrs):
        self.start(tag, dict(attrs), closed=False)

    def handle_startendtag(self, tag, attrs):
        self.start(tag, dict(attrs), closed=True)

    def start(self, tag, attrs, closed):
        if tag not in KNOWN:
            self.errors.append('%s: unknown element <%s>' % (self.where(), tag))
        if self.plain:
            self.errors.append('%s: <%s> inside a %s name' % (self.where(), tag, self.plain))
        if any(v is None for v in attrs.values()):
            self.errors.append('%s: an attribute of <%s> has no value' % (self.where(), tag))
        if 'id' in attrs:
            self.ids.append(attrs['id'])
        if tag == 'html':
            self.lang = attrs.get('lang')
        if tag == 'meta' and 'charset' in attrs:
            self.charset = attrs['charset'].lower()
        if tag == 'title':
            self.titles += 1
        if tag == 'a' and 'href' in attrs:
            self.links.append((self.where(), attrs['href']))
        if tag == 'img':
            for needed in ('src', 'alt', 'width', 'height'):
                if not attrs.get(needed):
                    self.errors.append('%s: a picture without %s' % (self.where(), needed))
            self.pictures.append((self.where(), attrs))
        if tag in VOID:
            if not closed:
                self.errors.append('%s: <%s> is not closed with "/>"' % (self.where(), tag))
            return
        if closed:
            self.errors.append('%s: <%s/> closes an element that holds content' % (self.where(), tag))
            return
        kind = 'kbd' if tag == 'kbd' else 'menu' if tag == 'span' and attrs.get('class') == 'menu' else None
        self.stack.append((tag, kind))
        if kind:
            self.plain = kind

    def handle_endtag(self, tag):
        if tag in VOID:
            self.errors.append('%s: end tag of the empty element <%s>' % (self.where(), tag))
            return
        if not self.stack or self.stack[-1][0] != tag:
            open_tag = self.stack[-1][0] if self.stack else 'nothing'
            self.errors.append('%s: </%s> while <%s> is open' % (self.where(), tag, open_tag))
            return
        _, kind = self.stack.pop()
        if kind:
            self.plain = None

    def finish(self):
        self.close()
        for tag, _ in self.stack:
            self.errors.append('<%s> is never closed' % tag)


def check(folder, name):
    path = os.path.join(folder, name)
    errors = []
    with open(path, 'rb') as f:
        raw = f.read()
    try:
        text = raw.decode('utf-8', errors='strict')
    except UnicodeDecodeError as e:
        return ['%s: not UTF-8: %s' % (name, e)], []
    if not text.startswith('<!DOCTYPE html>'):
        errors.append('%s: does not begin with <!DOCTYPE html>' % name)
    try:
        ElementTree.fromstring(raw)
    except ElementTree.ParseError as e:
        errors.append('%s: not well-formed: %s' % (name, e))
    guide = Guide()
    guide.feed(text)
    guide.finish()
    errors += ['%s: %s' % (name, e) for e in guide.errors]
    if guide.charset != 'utf-8':
        errors.append('%s: declares the character set %r, not utf-8' % (name, guide.charset))
    if not guide.lang:
        errors.append('%s: no language on <html>' % name)
    if guide.titles != 1:
        errors.append('%s: %d titles' % (name, guide.titles))
    for i in sorted({i for i in guide.ids if guide.ids.count(i) > 1}):
        errors.append('%s: the id %r is given twice' % (name, i))
    for where, href in guide.links:
        if href.startswith('#'):
            if href[1:] not in guide.ids:
                errors.append('%s: %s: the link %s leads nowhere' % (name, where, href))
        else:
            errors.append('%s: %s: the link %s leaves the guide' % (name, where, href))
    pictures = []
    for where, attrs in guide.pictures:
        src = attrs.get('src', '')
        if '/' in src or ':' in src:
            errors.append('%s: %s: the picture %s is not a file of the help folder' % (name, where, src))
            continue
        picture = os.path.join(folder, src)
        if not os.path.isfile(picture):
            errors.append('%s: %s: the picture %s is missing' % (name, where, src))
            continue
        size = png_size(picture)
        if size is None:
            errors.append('%s: %s: %s is not a PNG file' % (name, where, src))
            continue
        if (str(size[0]), str(size[1])) != (attrs.get('width'), attrs.get('height')):
            errors.append('%s: %s: %s is %dx%d, the guide says %sx%s' % (
                name, where, src, size[0], size[1], attrs.get('width'), attrs.get('height')))
        if os.path.getsize(picture) > LARGEST_PICTURE:
            errors.append('%s: %s is %d bytes, more than %d' % (name, src, os.path.getsize(picture), LARGEST_PICTURE))
        pictures.append(src)
    return errors, pictures


def main():
    folder = sys.argv[1]
    errors = []
    shown = {}
    for name in GUIDES:
        if not os.path.isfile(os.path.join(folder, name)):
            errors.append('%s is missing' % name)
            continue
        e, pictures = check(folder, name)
        errors += e
        language = name[:-len('.html')]
        for p in pictures:
            if not p.startswith(language + '-'):
                errors.append('%s shows %s, which is not named for its language' % (name, p))
        shown[language] = sorted(p[len(language) + 1:] for p in pictures if p.startswith(language + '-'))
    if len(set(map(tuple, shown.values()))) > 1:
        errors.append('the guides show different pictures: %r' % shown)
    used = set(GUIDES) | {'%s-%s' % (language, p) for language, ps in shown.items() for p in ps}
    for f in sorted(os.listdir(folder)):
        if not f.startswith('.') and f not in used:
            errors.append('%s is in the help folder but no guide uses it' % f)
    for e in errors:
        print(e)
    if not errors:
        print('the guides read strictly: %s, %d pictures each' % (', '.join(GUIDES), len(next(iter(shown.values())))))
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())

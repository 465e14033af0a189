#!/usr/bin/python3
"""Independent reader of an interview template file (Python's own XML parser).

Usage: interview_xml.py FILE
Prints JSON: {"first_line": ..., "bom": bool, "root": tag, "attributes": {...},
"questions": [{attribute: value, ...}, ...]} with every attribute of each Question element.
"""
import json
import sys
import xml.etree.ElementTree as ElementTree

data = open(sys.argv[1], 'rb').read()
root = ElementTree.fromstring(data)
questions = root.find('Questions')
print(json.dumps({
    'first_line': data.split(b'\n', 1)[0].decode('utf-8'),
    'bom': data.startswith(b'\xef\xbb\xbf'),
    'root': root.tag,
    'attributes': dict(root.attrib),
    'questions': [dict(q.attrib) for q in questions.findall('Question')] if questions is not None else None,
}, ensure_ascii=False))

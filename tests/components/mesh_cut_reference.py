#!/usr/bin/python3
"""Plane cuts of a triangle mesh by VTK's vtkCutter, as reference for the slice outlines.

Reads JSON on stdin: "triangles" (9 numbers per face: three corners) and "planes" (each with
"origin" and "normal"). Writes a JSON list, one entry per plane: the cut's segments, each as
six numbers (both ends).
"""
import json
import sys

import vtk

request = json.load(sys.stdin)
flat = request["triangles"]
points = vtk.vtkPoints()
cells = vtk.vtkCellArray()
for f in range(len(flat) // 9):
    ids = []
    for c in range(3):
        ids.append(points.InsertNextPoint(*flat[9 * f + 3 * c: 9 * f + 3 * c + 3]))
    cells.InsertNextCell(3, ids)
mesh = vtk.vtkPolyData()
mesh.SetPoints(points)
mesh.SetPolys(cells)

answers = []
for p in request["planes"]:
    plane = vtk.vtkPlane()
    plane.SetOrigin(*p["origin"])
    plane.SetNormal(*p["normal"])
    cutter = vtk.vtkCutter()
    cutter.SetCutFunction(plane)
    cutter.SetInputData(mesh)
    cutter.Update()
    out = cutter.GetOutput()
    segments = []
    lines = out.GetLines()
    lines.InitTraversal()
    ids = vtk.vtkIdList()
    while lines.GetNextCell(ids):
        for k in range(ids.GetNumberOfIds() - 1):
            a = out.GetPoint(ids.GetId(k))
            b = out.GetPoint(ids.GetId(k + 1))
            segments.append(list(a) + list(b))
    answers.append(segments)
json.dump(answers, sys.stdout)

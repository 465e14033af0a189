#!/usr/bin/env python3
# Reference for the mid-sagittal outline: each request is a mesh (vertices, triangles), its
# world matrix (16 column-major numbers) and a plane; the answer is the list of line segments
# VTK's vtkCutter finds on the mesh placed by the matrix.
import json
import sys

import vtk


def cut(request):
    points = vtk.vtkPoints()
    for x, y, z in request["vertices"]:
        points.InsertNextPoint(x, y, z)
    cells = vtk.vtkCellArray()
    for a, b, c in request["faces"]:
        triangle = vtk.vtkTriangle()
        for k, v in enumerate((a, b, c)):
            triangle.GetPointIds().SetId(k, v)
        cells.InsertNextCell(triangle)
    mesh = vtk.vtkPolyData()
    mesh.SetPoints(points)
    mesh.SetPolys(cells)

    m = request["matrix"]
    matrix = vtk.vtkMatrix4x4()
    for row in range(4):
        for column in range(4):
            matrix.SetElement(row, column, m[column * 4 + row])
    transform = vtk.vtkTransform()
    transform.SetMatrix(matrix)
    placed = vtk.vtkTransformPolyDataFilter()
    placed.SetInputData(mesh)
    placed.SetTransform(transform)

    plane = vtk.vtkPlane()
    plane.SetOrigin(*request["origin"])
    plane.SetNormal(*request["normal"])
    cutter = vtk.vtkCutter()
    cutter.SetCutFunction(plane)
    cutter.SetInputConnection(placed.GetOutputPort())
    cutter.Update()
    out = cutter.GetOutput()
    segments = []
    lines = out.GetLines()
    lines.InitTraversal()
    ids = vtk.vtkIdList()
    while lines.GetNextCell(ids):
        for k in range(ids.GetNumberOfIds() - 1):
            segments.append([list(out.GetPoint(ids.GetId(k))), list(out.GetPoint(ids.GetId(k + 1)))])
    return segments


def main():
    requests = json.load(sys.stdin)
    json.dump([cut(r) for r in requests], sys.stdout)


if __name__ == "__main__":
    main()

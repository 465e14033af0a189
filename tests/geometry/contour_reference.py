#!/usr/bin/env python3
# Reference for the contour tests. A "distance" request (vertices, triangles, points) is
# answered with each point's distance to the mesh surface by VTK's vtkCellLocator; a "dijkstra"
# request (vertex count, directed weighted edges, start) with scipy's shortest distances from the
# start, -1 for a vertex it cannot reach.
import json
import sys

import numpy
import scipy.sparse
import scipy.sparse.csgraph
import vtk


def distances_to_surface(request):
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
    locator = vtk.vtkCellLocator()
    locator.SetDataSet(mesh)
    locator.BuildLocator()
    answer = []
    closest = [0.0, 0.0, 0.0]
    cell = vtk.reference(0)
    sub = vtk.reference(0)
    squared = vtk.reference(0.0)
    for p in request["points"]:
        locator.FindClosestPoint(p, closest, cell, sub, squared)
        answer.append(float(squared) ** 0.5)
    return answer


def dijkstra(request):
    n = request["count"]
    edges = numpy.array(request["edges"], dtype=float).reshape(-1, 3)
    graph = scipy.sparse.csr_matrix((edges[:, 2], (edges[:, 0].astype(int), edges[:, 1].astype(int))), shape=(n, n))
    found = scipy.sparse.csgraph.dijkstra(graph, directed=True, indices=request["start"])
    return [float(d) if numpy.isfinite(d) else -1.0 for d in found]


def main():
    requests = json.load(sys.stdin)
    answers = []
    for request in requests:
        if request["kind"] == "distance":
            answers.append(distances_to_surface(request))
        else:
            answers.append(dijkstra(request))
    json.dump(answers, sys.stdout)


if __name__ == "__main__":
    main()

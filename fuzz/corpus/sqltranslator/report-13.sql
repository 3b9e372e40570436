/*PRG# 8425*/
SELECT T.*, count(1) over() TOTAL_CAMARA FROM (

/*PRG# 8425*/
SELECT camara, classificacao_rastreabilidade, status, anomalias,
       sum(classificados) classificados,
       sum(desclassificados) desclassificados,
       sum(classificados) + sum(desclassificados) total_camara
  FROM (
